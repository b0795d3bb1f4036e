// The subclassing engine on real windows: properties, dispatch order,
// unhooking and errors.
#include "skin/mgsubclass.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <map>
#include <new>
#include <ostream>
#include <memory>
#include <string>
#include <vector>

#include "platform/runtime_error.h"
#include "skin/handle_text.h"
#include "skin/mgsubclass_testing.h"

namespace corvane::skin {
namespace {

constexpr UINT kTestMessage = WM_APP + 1;
constexpr UINT kOtherMessage = WM_APP + 2;
constexpr LRESULT kBaseResult = 7;
constexpr WPARAM kWParam = 11;
constexpr LPARAM kLParam = 22;

// Everything the window and the clients did, in order.
std::vector<std::string> g_events;

// What the window's own procedure saw when WM_DESTROY reached it.
struct DestroySight {
  bool seen = false;
  WNDPROC procedure = nullptr;
  std::map<std::string, std::intptr_t> properties;
};
DestroySight g_destroy;

using Properties = std::map<std::string, std::intptr_t>;

BOOL CALLBACK CollectProperty(HWND, LPSTR name, HANDLE value, ULONG_PTR target) {
  auto* properties = reinterpret_cast<Properties*>(target);
  // Atoms have no text; the engine names every property with text.
  const std::string key = IS_INTRESOURCE(name) ? "#atom" + std::to_string(reinterpret_cast<std::uintptr_t>(name))
                                               : std::string(name);
  (*properties)[key] = reinterpret_cast<std::intptr_t>(value);
  return TRUE;
}

Properties PropertiesOf(HWND window) {
  Properties properties;
  EnumPropsExA(window, CollectProperty, reinterpret_cast<LPARAM>(&properties));
  return properties;
}

LRESULT CALLBACK BaseProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  switch (msg) {
    case kTestMessage:
    case kOtherMessage:
      g_events.push_back("base");
      return kBaseResult;
    case WM_DESTROY:
      g_destroy.seen = true;
      g_destroy.procedure = reinterpret_cast<WNDPROC>(GetWindowLongPtrA(hwnd, GWLP_WNDPROC));
      g_destroy.properties = PropertiesOf(hwnd);
      return 0;
    default:
      if (msg >= 0x10000) {  // the out-of-range numbers some tests send
        g_events.push_back("base");
        return kBaseResult;
      }
      return DefWindowProcA(hwnd, msg, wParam, lParam);
  }
}

const char* TestClassName() {
  static const char* name = [] {
    WNDCLASSA windowClass{};
    windowClass.lpfnWndProc = BaseProc;
    windowClass.hInstance = GetModuleHandleA(nullptr);
    windowClass.lpszClassName = "CorvaneSubclassTestWindow";
    RegisterClassA(&windowClass);
    return "CorvaneSubclassTestWindow";
  }();
  return name;
}

class TestWindow {
 public:
  TestWindow()
      : handle_(CreateWindowExA(0, TestClassName(), "subclass test", WS_OVERLAPPEDWINDOW, 0, 0,
                                200, 100, nullptr, nullptr, GetModuleHandleA(nullptr), nullptr)) {}
  ~TestWindow() {
    if (IsWindow(handle_)) DestroyWindow(handle_);
  }
  TestWindow(const TestWindow&) = delete;
  TestWindow& operator=(const TestWindow&) = delete;

  HWND Handle() const { return handle_; }
  WNDPROC Procedure() const {
    return reinterpret_cast<WNDPROC>(GetWindowLongPtrA(handle_, GWLP_WNDPROC));
  }
  LRESULT Send(UINT msg) const { return SendMessageA(handle_, msg, kWParam, kLParam); }

 private:
  HWND handle_;
};

// A client that logs "<name>?" when asked for its response and "<name>" when
// it handles a message, and returns its own result.
class TestClient : public MISubclass {
 public:
  TestClient(std::string name, long response, LRESULT result, MGSubclass* engine = nullptr)
      : name_(std::move(name)), response_(response), result_(result), engine_(engine) {}

  long MsgResponse() const override {
    g_events.push_back(name_ + "?");
    return response_;
  }
  void MsgResponse(long value) override { response_ = value; }
  const std::string& Name() const { return name_; }

  LRESULT WindowProc(HWND hWnd, UINT iMsg, WPARAM wParam, LPARAM lParam) override {
    g_events.push_back(name_);
    seenWindow = hWnd;
    seenMessage = iMsg;
    seenWParam = wParam;
    seenLParam = lParam;
    if (engine_ != nullptr) seenCurrentMessage = engine_->p_CurrentMessage();
    if (onCall) onCall();
    return result_;
  }

  HWND seenWindow = nullptr;
  UINT seenMessage = 0;
  WPARAM seenWParam = 0;
  LPARAM seenLParam = 0;
  UINT seenCurrentMessage = 0;
  std::function<void()> onCall;

 private:
  std::string name_;
  long response_;
  LRESULT result_;
  MGSubclass* engine_;
};

// The names the engine gives its properties, written out independently.
std::string Num(std::int64_t value) { return std::to_string(static_cast<std::int32_t>(value)); }
std::string WindowName(HWND window) {
  return Num(static_cast<std::int64_t>(reinterpret_cast<std::intptr_t>(window)));
}
std::string CountName(HWND window, UINT msg) { return WindowName(window) + "#" + Num(msg) + "C"; }
std::string SlotName(HWND window, UINT msg, int slot) {
  return WindowName(window) + "#" + Num(msg) + "#" + std::to_string(slot);
}
std::intptr_t Address(const MISubclass& client) { return reinterpret_cast<std::intptr_t>(&client); }

std::string ProgramBaseName() {
  char path[MAX_PATH] = {};
  std::string name(path, GetModuleFileNameA(nullptr, path, MAX_PATH));
  name = name.substr(name.find_last_of('\\') + 1);
  return name.substr(0, name.rfind('.'));
}

// A hooked window taken over by a procedure that hands nothing on, so that
// its end never reaches the engine; then a new window gets its handle. The
// window itself plays the new one: it loses every property of the engine's
// and gets its class's procedure back.
void EndUnseenAndComeBackAsANewWindow(HWND window, const Properties& before) {
  SetWindowLongPtrA(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&DefWindowProcA));
  for (const auto& [name, value] : PropertiesOf(window)) {
    if (before.count(name) == 0) RemovePropA(window, name.c_str());
  }
  SetWindowLongPtrA(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&BaseProc));
}

class SubclassTest : public ::testing::Test {
 protected:
  void SetUp() override {
    g_events.clear();
    g_destroy = DestroySight{};
    ASSERT_NE(window.Handle(), nullptr);
    baseline = PropertiesOf(window.Handle());
  }

  TestWindow window;
  Properties baseline;
  MGSubclass engine;
};

// ------------------------------------------------------------ bookkeeping

TEST_F(SubclassTest, PropertiesRecordEveryAttachmentUnderItsName) {
  TestClient a("A", 0, 100), b("B", 0, 101);
  const HWND h = window.Handle();
  engine.Attach_Message(a, h, kTestMessage);
  engine.Attach_Message(b, h, kTestMessage);
  engine.Attach_Message(a, h, kOtherMessage);

  Properties expected = baseline;
  expected[WindowName(h)] = reinterpret_cast<std::intptr_t>(&BaseProc);
  expected["C" + WindowName(h)] = 3;
  expected[CountName(h, kTestMessage)] = 2;
  expected[SlotName(h, kTestMessage, 1)] = Address(a);
  expected[SlotName(h, kTestMessage, 2)] = Address(b);
  expected[CountName(h, kOtherMessage)] = 1;
  expected[SlotName(h, kOtherMessage, 1)] = Address(a);
  EXPECT_EQ(PropertiesOf(h), expected);
  EXPECT_NE(window.Procedure(), &BaseProc);

  engine.Detach_Message(a, h, kTestMessage);
  engine.Detach_Message(b, h, kTestMessage);
  engine.Detach_Message(a, h, kOtherMessage);
}

TEST_F(SubclassTest, MessageWithoutClientPassesThroughWithItsResult) {
  TestClient a("A", 0, 100);
  engine.Attach_Message(a, window.Handle(), kOtherMessage);

  EXPECT_EQ(window.Send(kTestMessage), kBaseResult);
  EXPECT_EQ(g_events, std::vector<std::string>{"base"});

  engine.Detach_Message(a, window.Handle(), kOtherMessage);
}

TEST_F(SubclassTest, SameClientTwiceFailsWithNothingChanged) {
  TestClient a("A", 0, 100);
  const HWND h = window.Handle();
  engine.Attach_Message(a, h, kTestMessage);
  const Properties before = PropertiesOf(h);

  try {
    engine.Attach_Message(a, h, kTestMessage);
    FAIL() << "attached twice";
  } catch (const RuntimeError& error) {
    EXPECT_EQ(error.Number(), static_cast<long>(0x8004331A));
    EXPECT_EQ(error.Number(), kErrAlreadyHandled);
    EXPECT_EQ(error.Source(), ProgramBaseName() + ".WindowProc");
    EXPECT_EQ(error.Description(), "Message already handled by another class");
  }
  EXPECT_EQ(PropertiesOf(h), before);

  // The same client may take another message of the window.
  EXPECT_NO_THROW(engine.Attach_Message(a, h, kOtherMessage));
  EXPECT_EQ(window.Send(kOtherMessage), 100);

  engine.Detach_Message(a, h, kTestMessage);
  engine.Detach_Message(a, h, kOtherMessage);
  EXPECT_EQ(PropertiesOf(h), baseline);
}

// ------------------------------------------------------------ dispatch

struct DispatchCase {
  const char* name;
  std::vector<long> responses;  // one client per entry, A, B, ... in slot order
  std::vector<std::string> events;
  LRESULT result;
};
void PrintTo(const DispatchCase& c, std::ostream* os) { *os << c.name; }

class SubclassDispatch : public SubclassTest, public ::testing::WithParamInterface<DispatchCase> {};

TEST_P(SubclassDispatch, CallsPreviousProcedureAndClientsInOrder) {
  const DispatchCase& c = GetParam();
  std::vector<std::unique_ptr<TestClient>> clients;
  for (std::size_t i = 0; i < c.responses.size(); ++i) {
    clients.push_back(std::make_unique<TestClient>(std::string(1, static_cast<char>('A' + i)),
                                                   c.responses[i], 100 + static_cast<LRESULT>(i),
                                                   &engine));
    engine.Attach_Message(*clients.back(), window.Handle(), kTestMessage);
  }

  EXPECT_EQ(window.Send(kTestMessage), c.result);
  EXPECT_EQ(g_events, c.events);
  for (const auto& client : clients) {
    EXPECT_EQ(client->seenWindow, window.Handle());
    EXPECT_EQ(client->seenMessage, kTestMessage);
    EXPECT_EQ(client->seenWParam, kWParam);
    EXPECT_EQ(client->seenLParam, kLParam);
    EXPECT_EQ(client->seenCurrentMessage, kTestMessage);
  }

  for (const auto& client : clients) engine.Detach_Message(*client, window.Handle(), kTestMessage);
  EXPECT_EQ(window.Procedure(), &BaseProc);
}

INSTANTIATE_TEST_SUITE_P(
    Responses, SubclassDispatch,
    ::testing::Values(
        // One client: 0 = no previous procedure, 1 = after, 2 = before, 3 = before only.
        DispatchCase{"None", {0}, {"A?", "A", "A?"}, 100},
        DispatchCase{"After", {1}, {"A?", "A", "A?", "base"}, kBaseResult},
        DispatchCase{"Before", {2}, {"A?", "base", "A"}, 100},
        DispatchCase{"BeforeOnly", {3}, {"A?", "base", "A"}, 100},
        // Two clients: the first one's answer decides "before", the last one's "after".
        DispatchCase{"FirstBeforeLastAfter", {2, 1}, {"A?", "base", "A", "B"}, 101},
        DispatchCase{"FirstAfterLastNone", {1, 0}, {"A?", "A", "B", "B?"}, 101},
        DispatchCase{"FirstNoneLastAfter", {0, 1}, {"A?", "A", "B", "B?", "base"}, kBaseResult},
        DispatchCase{"FirstNoneLastBefore", {0, 2}, {"A?", "A", "B", "B?"}, 101}),
    [](const ::testing::TestParamInfo<DispatchCase>& info) { return std::string(info.param.name); });

TEST_F(SubclassTest, EachEngineSeesOnlyWhatWasHandedToItsOwnClients) {
  MGSubclass second;
  TestClient a("A", 0, 100, &engine), b("B", 0, 101, &second);
  engine.Attach_Message(a, window.Handle(), kTestMessage);  // hooks the window
  second.Attach_Message(b, window.Handle(), kOtherMessage);

  EXPECT_EQ(window.Send(kTestMessage), 100);
  EXPECT_EQ(a.seenCurrentMessage, kTestMessage);
  EXPECT_EQ(engine.p_CurrentMessage(), kTestMessage);
  EXPECT_EQ(second.p_CurrentMessage(), 0u);

  // The window runs through the first engine's procedure, yet the second
  // engine's client learns its message from its own engine.
  EXPECT_EQ(window.Send(kOtherMessage), 101);
  EXPECT_EQ(b.seenCurrentMessage, kOtherMessage);
  EXPECT_EQ(second.p_CurrentMessage(), kOtherMessage);
  EXPECT_EQ(engine.p_CurrentMessage(), kTestMessage);

  second.Detach_Message(b, window.Handle(), kOtherMessage);
  engine.Detach_Message(a, window.Handle(), kTestMessage);
  EXPECT_EQ(PropertiesOf(window.Handle()), baseline);
}

TEST_F(SubclassTest, AnEngineEndingInsideItsOwnDispatchLeavesTheWindowToTheNextOne) {
  auto first = std::make_unique<MGSubclass>();
  MGSubclass second;
  const HWND h = window.Handle();
  TestClient a("A", 0, 100, first.get()), b("B", 0, 101, &second);
  first->Attach_Message(a, h, kTestMessage);
  const WNDPROC hooked = window.Procedure();

  // While the first engine's client handles the message, the second engine
  // takes over and the first one goes.
  a.onCall = [&] {
    second.Attach_Message(b, h, kTestMessage);
    first->Detach_Message(a, h, kTestMessage);
    first.reset();
  };
  EXPECT_EQ(window.Send(kTestMessage), 100);
  ASSERT_EQ(first, nullptr);
  EXPECT_EQ(window.Procedure(), hooked);  // still hooked, for the second engine

  g_events.clear();
  b.seenCurrentMessage = 0;
  EXPECT_EQ(window.Send(kTestMessage), 101);
  EXPECT_EQ(g_events, (std::vector<std::string>{"B?", "B", "B?"}));
  EXPECT_EQ(b.seenCurrentMessage, kTestMessage);
  EXPECT_EQ(second.p_CurrentMessage(), kTestMessage);

  // An engine made afterwards gets a procedure of its own and hears nothing
  // of the first window.
  MGSubclass third;
  TestWindow other;
  TestClient c("C", 0, 102, &third);
  third.Attach_Message(c, other.Handle(), kOtherMessage);
  EXPECT_NE(other.Procedure(), hooked);
  EXPECT_EQ(window.Send(kTestMessage), 101);
  EXPECT_EQ(third.p_CurrentMessage(), 0u);
  EXPECT_EQ(other.Send(kOtherMessage), 102);
  EXPECT_EQ(third.p_CurrentMessage(), kOtherMessage);
  EXPECT_EQ(second.p_CurrentMessage(), kTestMessage);
  third.Detach_Message(c, other.Handle(), kOtherMessage);

  // The last attachment still gives the window its own procedure back.
  second.Detach_Message(b, h, kTestMessage);
  EXPECT_EQ(window.Procedure(), &BaseProc);
  EXPECT_EQ(PropertiesOf(h), baseline);
}

TEST_F(SubclassTest, ProceduresComeFreeOnceNoWindowRunsThroughThem) {
  // More rounds than there are procedures: one kept for good would show.
  std::vector<std::unique_ptr<TestWindow>> renewed;  // alive to the end
  struct Case {
    const char* what;
    std::function<void()> round;
  };
  const Case cases[] = {
      {"the engine that hooked the window ends before the one that stays",
       [] {
         TestWindow w;
         auto first = std::make_unique<MGSubclass>();
         MGSubclass second;
         TestClient a("A", 0, 100), b("B", 0, 101);
         first->Attach_Message(a, w.Handle(), kTestMessage);
         second.Attach_Message(b, w.Handle(), kTestMessage);
         first->Detach_Message(a, w.Handle(), kTestMessage);
         first.reset();
         second.Detach_Message(b, w.Handle(), kTestMessage);
       }},
      {"the window ends still hooked",
       [] {
         MGSubclass engine;
         TestClient a("A", 2, 100);
         TestWindow doomed;
         engine.Attach_Message(a, doomed.Handle(), WM_DESTROY);
         DestroyWindow(doomed.Handle());
       }},
      {"the window ends under another party's procedure, which hands nothing on",
       [] {
         MGSubclass engine;
         TestClient a("A", 0, 100);
         TestWindow doomed;
         engine.Attach_Message(a, doomed.Handle(), kTestMessage);
         SetWindowLongPtrA(doomed.Handle(), GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&DefWindowProcA));
         DestroyWindow(doomed.Handle());
       }},
      {"a new window that the engine never sees gets the handle of one that ended unseen",
       [&renewed] {
         MGSubclass engine;
         TestClient a("A", 0, 100);
         const HWND h = renewed.emplace_back(std::make_unique<TestWindow>())->Handle();
         const Properties before = PropertiesOf(h);
         engine.Attach_Message(a, h, kTestMessage);
         EndUnseenAndComeBackAsANewWindow(h, before);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    for (int round = 0; round < 300; ++round) {
      ASSERT_NO_THROW(c.round()) << "round " << round;
    }
  }
  TestClient a("A", 0, 100);
  EXPECT_NO_THROW(engine.Attach_Message(a, window.Handle(), kTestMessage));
  EXPECT_EQ(window.Send(kTestMessage), 100);
  engine.Detach_Message(a, window.Handle(), kTestMessage);

  // An instance made now hooks a window made now.
  MGSubclass fresh;
  TestWindow other;
  TestClient b("B", 0, 101, &fresh);
  EXPECT_NO_THROW(fresh.Attach_Message(b, other.Handle(), kTestMessage));
  EXPECT_EQ(other.Send(kTestMessage), 101);
  EXPECT_EQ(b.seenCurrentMessage, kTestMessage);
  fresh.Detach_Message(b, other.Handle(), kTestMessage);
  EXPECT_EQ(other.Procedure(), &BaseProc);
}

TEST_F(SubclassTest, ClientReachesPreviousProcedureThroughGetOldProc) {
  TestClient a("A", 0, 100);
  LRESULT fromPrevious = -1;
  a.onCall = [&] { fromPrevious = engine.Get_OldProc(window.Handle(), kTestMessage, 1, 2); };
  engine.Attach_Message(a, window.Handle(), kTestMessage);

  EXPECT_EQ(window.Send(kTestMessage), 100);
  EXPECT_EQ(fromPrevious, kBaseResult);
  EXPECT_EQ(g_events, (std::vector<std::string>{"A?", "A", "base", "A?"}));

  engine.Detach_Message(a, window.Handle(), kTestMessage);
  EXPECT_EQ(engine.Get_OldProc(window.Handle(), kTestMessage, 1, 2), 0);  // nothing recorded
}

TEST_F(SubclassTest, FailingClientDoesNotUnwindThroughTheWindow) {
  struct Throwing : TestClient {
    Throwing() : TestClient("T", 1, 100) {}
    long MsgResponse() const override { throw RuntimeError(5, "test", "response"); }
    LRESULT WindowProc(HWND, UINT, WPARAM, LPARAM) override { throw RuntimeError(5, "test", "proc"); }
  } failing;
  engine.Attach_Message(failing, window.Handle(), kTestMessage);

  EXPECT_EQ(window.Send(kTestMessage), 0);
  EXPECT_TRUE(g_events.empty());  // its failed answer counts as 0: no previous procedure

  engine.Detach_Message(failing, window.Handle(), kTestMessage);
}

// ------------------------------------------------------------ detaching

TEST_F(SubclassTest, DetachingSlotOneOfThreeMovesTheOthersDown) {
  TestClient a("A", 0, 100), b("B", 0, 101), c("C", 0, 102), stranger("D", 0, 103);
  const HWND h = window.Handle();
  for (TestClient* client : {&a, &b, &c}) engine.Attach_Message(*client, h, kTestMessage);

  engine.Detach_Message(a, h, kTestMessage);
  Properties after = PropertiesOf(h);
  EXPECT_EQ(after[CountName(h, kTestMessage)], 2);
  EXPECT_EQ(after[SlotName(h, kTestMessage, 1)], Address(b));
  EXPECT_EQ(after[SlotName(h, kTestMessage, 2)], Address(c));
  EXPECT_EQ(after.count(SlotName(h, kTestMessage, 3)), 0u);
  EXPECT_EQ(after["C" + WindowName(h)], 2);

  EXPECT_EQ(window.Send(kTestMessage), 102);
  EXPECT_EQ(g_events, (std::vector<std::string>{"B?", "B", "C", "C?"}));

  // A client that is not attached, or a window that is gone: nothing happens.
  const Properties before = PropertiesOf(h);
  engine.Detach_Message(stranger, h, kTestMessage);
  engine.Detach_Message(a, h, kTestMessage);
  engine.Detach_Message(b, h, kOtherMessage);
  EXPECT_EQ(PropertiesOf(h), before);

  engine.Detach_Message(b, h, kTestMessage);
  engine.Detach_Message(c, h, kTestMessage);
}

TEST_F(SubclassTest, LastDetachmentRestoresTheProcedureAndLeavesNoProperty) {
  MGSubclass second;
  TestClient a("A", 0, 100), b("B", 0, 101);
  const HWND h = window.Handle();
  engine.Attach_Message(a, h, kTestMessage);
  second.Attach_Message(b, h, kTestMessage);
  engine.Attach_Message(a, h, kOtherMessage);

  // Detached in an order unlike the attaching one, partly through the other instance.
  engine.Detach_Message(a, h, kOtherMessage);
  engine.Detach_Message(a, h, kTestMessage);
  EXPECT_NE(window.Procedure(), &BaseProc);  // b is still attached
  second.Detach_Message(b, h, kTestMessage);

  EXPECT_EQ(window.Procedure(), &BaseProc);
  EXPECT_EQ(PropertiesOf(h), baseline);
  EXPECT_EQ(window.Send(kTestMessage), kBaseResult);
  EXPECT_EQ(g_events, std::vector<std::string>{"base"});

  // Hooking again works as the first time.
  engine.Attach_Message(a, h, kTestMessage);
  EXPECT_EQ(window.Send(kTestMessage), 100);
  engine.Detach_Message(a, h, kTestMessage);
  EXPECT_EQ(PropertiesOf(h), baseline);
}

TEST_F(SubclassTest, WindowsEndWithoutDestroyClientUnhooksBeforeItsOwnProcedure) {
  TestClient a("A", 0, 100);
  TestWindow doomed;
  const HWND h = doomed.Handle();
  engine.Attach_Message(a, h, kTestMessage);

  ASSERT_TRUE(DestroyWindow(h));
  ASSERT_TRUE(g_destroy.seen);
  EXPECT_EQ(g_destroy.procedure, &BaseProc);
  EXPECT_EQ(g_destroy.properties.count(WindowName(h)), 0u);
  EXPECT_EQ(g_destroy.properties.count("C" + WindowName(h)), 0u);
  // The client's own properties stay until it detaches or the window is gone.
  EXPECT_EQ(g_destroy.properties[SlotName(h, kTestMessage, 1)], Address(a));

  engine.Detach_Message(a, h, kTestMessage);  // the window is gone: nothing to do
}

TEST_F(SubclassTest, DetachingAfterTheEndUnhookedLeavesNoCountBehind) {
  TestClient a("A", 0, 100);
  const HWND h = window.Handle();
  engine.Attach_Message(a, h, kTestMessage);
  window.Send(WM_DESTROY);  // the window stays; the engine has let go of it
  EXPECT_EQ(window.Procedure(), &BaseProc);

  engine.Detach_Message(a, h, kTestMessage);
  EXPECT_EQ(PropertiesOf(h), baseline);

  engine.Attach_Message(a, h, kTestMessage);  // and it can be hooked again
  EXPECT_EQ(window.Send(kTestMessage), 100);
  engine.Detach_Message(a, h, kTestMessage);
  EXPECT_EQ(window.Procedure(), &BaseProc);
}

TEST_F(SubclassTest, DestroyClientKeepsTheWindowHookedThroughItsEnd) {
  TestClient a("A", 2, 100);
  TestWindow doomed;
  const HWND h = doomed.Handle();
  engine.Attach_Message(a, h, WM_DESTROY);

  ASSERT_TRUE(DestroyWindow(h));
  EXPECT_TRUE(g_destroy.seen);
  EXPECT_NE(g_destroy.procedure, &BaseProc);
  EXPECT_EQ(g_events, (std::vector<std::string>{"A?", "A"}));
}

TEST_F(SubclassTest, CleanUpGivesBackTheProcedureAndKeepsClientProperties) {
  TestClient a("A", 0, 100);
  const HWND h = window.Handle();
  engine.Attach_Message(a, h, kTestMessage);

  engine.Clean_Up(h);
  EXPECT_EQ(window.Procedure(), &BaseProc);
  Properties expected = baseline;
  expected[CountName(h, kTestMessage)] = 1;
  expected[SlotName(h, kTestMessage, 1)] = Address(a);
  EXPECT_EQ(PropertiesOf(h), expected);

  engine.Detach_Message(a, h, kTestMessage);
  EXPECT_EQ(PropertiesOf(h), baseline);
}

// ------------------------------------------------------------ the copy
// While a window is hooked the engine reads its properties from a copy in
// memory; these are the places where a copy could fall behind the window.

TEST_F(SubclassTest, AnEndedWindowsHandleIsAnsweredFromTheWindowNotFromMemory) {
  // A new window may get the handle of one that has ended (under Wine after
  // some 65,000 windows). The engine's procedure, asked about that handle,
  // must then find what the window holds, not what the ended one held.
  struct Case {
    const char* what;
    UINT heard;  // the message the ended window's client took
  };
  const Case cases[] = {
      {"ended hooked, its end heard by a client", WM_DESTROY},
      {"unhooked by its own end, a client's properties left on it", kTestMessage},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TestClient old("old", 2, 100);
    TestWindow ended;
    const HWND h = ended.Handle();
    engine.Attach_Message(old, h, c.heard);
    engine.Attach_Message(old, h, kOtherMessage);
    ended.Send(kTestMessage);  // what the procedure reads is in memory now
    ended.Send(kOtherMessage);
    const WNDPROC procedure = ended.Procedure();
    ASSERT_TRUE(DestroyWindow(h));

    g_events.clear();
    for (UINT msg : {kTestMessage, kOtherMessage, c.heard}) {
      EXPECT_EQ(CallWindowProcA(procedure, h, msg, kWParam, kLParam), 0) << msg;
    }
    EXPECT_TRUE(g_events.empty());
  }
}

// A window hooked through b after a clean-up left a's properties on it: the
// hooking counts b alone, and a keeps the first slot.
Properties HookedAgainAfterCleanUp(Properties expected, HWND h, const MISubclass& a, const MISubclass& b) {
  expected[WindowName(h)] = reinterpret_cast<std::intptr_t>(&BaseProc);
  expected["C" + WindowName(h)] = 1;
  expected[CountName(h, kTestMessage)] = 2;
  expected[SlotName(h, kTestMessage, 1)] = Address(a);
  expected[SlotName(h, kTestMessage, 2)] = Address(b);
  return expected;
}

TEST_F(SubclassTest, HookingAgainReadsTheClientPropertiesLeftOnTheWindow) {
  TestClient a("A", 0, 100), b("B", 0, 101);
  const HWND h = window.Handle();
  engine.Attach_Message(a, h, kTestMessage);
  window.Send(kTestMessage);
  engine.Clean_Up(h);  // unhooked; a's properties stay
  window.Send(kTestMessage);

  engine.Attach_Message(b, h, kTestMessage);
  EXPECT_EQ(PropertiesOf(h), HookedAgainAfterCleanUp(baseline, h, a, b));

  g_events.clear();
  EXPECT_EQ(window.Send(kTestMessage), 101);
  EXPECT_EQ(g_events, (std::vector<std::string>{"A?", "A", "B", "B?"}));

  engine.Detach_Message(a, h, kTestMessage);
  engine.Detach_Message(b, h, kTestMessage);
  EXPECT_EQ(window.Procedure(), &BaseProc);
  EXPECT_EQ(PropertiesOf(h), baseline);
}

// The procedure a window ran before the engine hooked it, unlike its class's.
LRESULT CALLBACK EarlierProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  return CallWindowProcA(&BaseProc, hwnd, msg, wParam, lParam);
}

TEST_F(SubclassTest, AWindowThatEndedUnseenLeavesNothingForTheNextWindowWithItsHandle) {
  struct Case {
    const char* what;
    std::function<void(MGSubclass& hooker, TestClient& old, TestWindow& w, const Properties& before)> step;
  };
  const Case cases[] = {
      {"hooked again through another instance: its client hears the messages",
       [](MGSubclass&, TestClient&, TestWindow& w, const Properties& before) {
         const HWND h = w.Handle();
         MGSubclass next;
         TestClient now("new", 0, 101, &next);
         ASSERT_NO_THROW(next.Attach_Message(now, h, kTestMessage));
         EXPECT_NE(w.Procedure(), &BaseProc);
         Properties expected = before;
         expected[WindowName(h)] = reinterpret_cast<std::intptr_t>(&BaseProc);
         expected["C" + WindowName(h)] = 1;
         expected[CountName(h, kTestMessage)] = 1;
         expected[SlotName(h, kTestMessage, 1)] = Address(now);
         EXPECT_EQ(PropertiesOf(h), expected);
         EXPECT_EQ(w.Send(kTestMessage), 101);
         EXPECT_EQ(g_events, (std::vector<std::string>{"new?", "new", "new?"}));
         EXPECT_EQ(now.seenCurrentMessage, kTestMessage);
         next.Detach_Message(now, h, kTestMessage);
       }},
      {"let go of by the instance that hooked the ended window",
       [](MGSubclass& hooker, TestClient& old, TestWindow& w, const Properties&) {
         hooker.Detach_Message(old, w.Handle(), kTestMessage);
       }},
      {"cleaned up",
       [](MGSubclass& hooker, TestClient&, TestWindow& w, const Properties&) { hooker.Clean_Up(w.Handle()); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TestWindow w;
    const HWND h = w.Handle();
    const Properties before = PropertiesOf(h);
    SetWindowLongPtrA(h, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&EarlierProc));
    MGSubclass hooker;
    TestClient old("old", 0, 100, &hooker);
    hooker.Attach_Message(old, h, kTestMessage);
    ASSERT_EQ(w.Send(kTestMessage), 100);  // served from memory

    EndUnseenAndComeBackAsANewWindow(h, before);
    g_events.clear();

    c.step(hooker, old, w, before);
    // Whatever the engine did, it left the new window as it found it: the
    // earlier window's procedure does not come back.
    EXPECT_EQ(w.Procedure(), &BaseProc);
    EXPECT_EQ(PropertiesOf(h), before);
    g_events.clear();
    EXPECT_EQ(w.Send(kTestMessage), kBaseResult);
    EXPECT_EQ(g_events, std::vector<std::string>{"base"});
  }
}

TEST_F(SubclassTest, ACopyThatCannotBeFinishedIsNotKeptAndTheWindowIsServedFromItsProperties) {
  // The window carries a client's properties from an earlier hooking, so
  // that its copy has several of the engine's properties to take.
  TestClient a("A", 0, 100), b("B", 0, 101);
  const HWND h = window.Handle();
  engine.Attach_Message(a, h, kTestMessage);
  engine.Clean_Up(h);

  // Memory runs out at the second property: a copy would be left half made.
  static int copied;
  copied = 0;
  testing_hooks::g_beforeCopyingProperty = [] {
    if (++copied == 2) throw std::bad_alloc();
  };
  EXPECT_NO_THROW(engine.Attach_Message(b, h, kTestMessage));
  testing_hooks::g_beforeCopyingProperty = nullptr;
  ASSERT_EQ(copied, 2);  // the enumeration stopped there

  EXPECT_EQ(PropertiesOf(h), HookedAgainAfterCleanUp(baseline, h, a, b));
  g_events.clear();
  EXPECT_EQ(window.Send(kTestMessage), 101);
  EXPECT_EQ(g_events, (std::vector<std::string>{"A?", "A", "B", "B?"}));
  EXPECT_EQ(window.Send(kOtherMessage), kBaseResult);

  engine.Detach_Message(a, h, kTestMessage);
  engine.Detach_Message(b, h, kTestMessage);
  EXPECT_EQ(window.Procedure(), &BaseProc);
  EXPECT_EQ(PropertiesOf(h), baseline);
}

TEST_F(SubclassTest, WhatAClientChangesWhileItHandlesAMessageCountsAtOnce) {
  struct Case {
    const char* what;
    std::vector<long> responses;  // clients A, B, C in slot order
    std::function<void(MGSubclass&, HWND, std::vector<std::unique_ptr<TestClient>>&)> duringA;
    std::vector<std::string> events;
    LRESULT result;
    std::vector<int> leftAttached;  // by index, in slot order
  };
  const Case cases[] = {
      {"A detaches B: B is neither called nor asked",
       {0, 1},
       [](MGSubclass& e, HWND h, auto& clients) { e.Detach_Message(*clients[1], h, kTestMessage); },
       {"A?", "A"},
       100,
       {0}},
      {"A detaches itself: the others move down, the one moved into its slot waits for the next message",
       {0, 0, 1},
       [](MGSubclass& e, HWND h, auto& clients) { e.Detach_Message(*clients[0], h, kTestMessage); },
       {"A?", "A", "C"},
       102,
       {1, 2}},
      {"A attaches D: the count read at the start holds",
       {0},
       [](MGSubclass& e, HWND h, auto& clients) {
         clients.push_back(std::make_unique<TestClient>("D", 1, 103));
         e.Attach_Message(*clients.back(), h, kTestMessage);
       },
       {"A?", "A", "A?"},
       100,
       {0, 1}},
      {"A ends the window: nothing more runs",
       {0, 1},
       [](MGSubclass&, HWND h, auto&) { DestroyWindow(h); },
       {"A?", "A"},
       100,
       {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TestWindow target;
    const HWND h = target.Handle();
    const Properties before = PropertiesOf(h);
    std::vector<std::unique_ptr<TestClient>> clients;
    for (std::size_t i = 0; i < c.responses.size(); ++i) {
      clients.push_back(std::make_unique<TestClient>(std::string(1, static_cast<char>('A' + i)), c.responses[i],
                                                     100 + static_cast<LRESULT>(i)));
      engine.Attach_Message(*clients.back(), h, kTestMessage);
    }
    target.Send(kTestMessage);  // the copy knows every slot
    bool once = true;
    clients[0]->onCall = [&] {
      if (once) c.duringA(engine, h, clients);
      once = false;
    };
    g_events.clear();
    EXPECT_EQ(target.Send(kTestMessage), c.result);
    EXPECT_EQ(g_events, c.events);
    if (!IsWindow(h)) continue;

    // The properties and the next dispatch agree with what the client did.
    Properties expected = PropertiesOf(h);
    EXPECT_EQ(expected[CountName(h, kTestMessage)], static_cast<std::intptr_t>(c.leftAttached.size()));
    for (std::size_t n = 0; n < c.leftAttached.size(); ++n) {
      EXPECT_EQ(expected[SlotName(h, kTestMessage, static_cast<int>(n + 1))], Address(*clients[c.leftAttached[n]]));
    }
    std::vector<std::string> next;
    for (int index : c.leftAttached) next.push_back(clients[index]->Name());
    clients[0]->onCall = nullptr;
    g_events.clear();
    target.Send(kTestMessage);
    std::vector<std::string> called;
    for (const std::string& event : g_events) {
      if (event.size() == 1) called.push_back(event);  // a client's call, not a question or the base
    }
    EXPECT_EQ(called, next);
    for (int index : c.leftAttached) engine.Detach_Message(*clients[index], h, kTestMessage);
    EXPECT_EQ(target.Procedure(), &BaseProc);
    EXPECT_EQ(PropertiesOf(h), before);
  }
}

TEST_F(SubclassTest, TwoEnginesHandOverAWindowInsideItsDispatch) {
  // As in a skin change while the old engine is at work: the new engine
  // attaches to the same messages, then the old one lets go.
  auto oldEngine = std::make_unique<MGSubclass>();
  MGSubclass newEngine;
  TestClient oldClient("old", 2, 100, oldEngine.get()), newClient("new", 2, 101, &newEngine);
  const HWND h = window.Handle();
  for (UINT msg : {kTestMessage, kOtherMessage}) oldEngine->Attach_Message(oldClient, h, msg);
  window.Send(kOtherMessage);

  oldClient.onCall = [&] {
    for (UINT msg : {kTestMessage, kOtherMessage}) newEngine.Attach_Message(newClient, h, msg);
    for (UINT msg : {kTestMessage, kOtherMessage}) oldEngine->Detach_Message(oldClient, h, msg);
    oldEngine.reset();
  };
  g_events.clear();
  EXPECT_EQ(window.Send(kTestMessage), 100);
  EXPECT_EQ(g_events, (std::vector<std::string>{"old?", "base", "old"}));
  oldClient.onCall = nullptr;

  Properties expected = baseline;
  expected[WindowName(h)] = reinterpret_cast<std::intptr_t>(&BaseProc);
  expected["C" + WindowName(h)] = 2;
  for (UINT msg : {kTestMessage, kOtherMessage}) {
    expected[CountName(h, msg)] = 1;
    expected[SlotName(h, msg, 1)] = Address(newClient);
  }
  EXPECT_EQ(PropertiesOf(h), expected);

  g_events.clear();
  EXPECT_EQ(window.Send(kOtherMessage), 101);
  EXPECT_EQ(window.Send(kTestMessage), 101);
  EXPECT_EQ(g_events, (std::vector<std::string>{"new?", "base", "new", "new?", "base", "new"}));
  EXPECT_EQ(newEngine.p_CurrentMessage(), kTestMessage);

  for (UINT msg : {kTestMessage, kOtherMessage}) newEngine.Detach_Message(newClient, h, msg);
  EXPECT_EQ(window.Procedure(), &BaseProc);
  EXPECT_EQ(PropertiesOf(h), baseline);
}

// ------------------------------------------------------------ errors

HWND ForeignWindow() {
  // The desktop window belongs to Wine's explorer (Windows: csrss), never to us.
  for (HWND candidate : {GetShellWindow(), GetDesktopWindow()}) {
    DWORD process = 0;
    if (candidate != nullptr && GetWindowThreadProcessId(candidate, &process) != 0 &&
        process != GetCurrentProcessId()) {
      return candidate;
    }
  }
  return nullptr;
}

TEST_F(SubclassTest, WindowsThatCannotBeSubclassedRaiseTheirErrors) {
  HWND gone = nullptr;
  {
    TestWindow closed;
    gone = closed.Handle();
  }
  const HWND foreign = ForeignWindow();
  ASSERT_NE(foreign, nullptr) << "no window of another process";
  const Properties foreignBefore = PropertiesOf(foreign);

  struct Case {
    const char* what;
    HWND window;
    long number;
    const char* description;
  };
  const Case cases[] = {
      {"no window", gone, static_cast<long>(0x8004331B), "Invalid window"},
      {"null handle", nullptr, static_cast<long>(0x8004331B), "Invalid window"},
      {"another process", foreign, static_cast<long>(0x8004331C), "Can't modify external window"},
  };
  TestClient a("A", 0, 100);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    try {
      engine.Attach_Message(a, c.window, kTestMessage);
      ADD_FAILURE() << "attached";
    } catch (const RuntimeError& error) {
      EXPECT_EQ(error.Number(), c.number);
      EXPECT_EQ(error.Source(), ProgramBaseName() + ".WindowProc");
      EXPECT_EQ(error.Description(), c.description);
    }
    EXPECT_NO_THROW(engine.Detach_Message(a, c.window, kTestMessage));
  }
  EXPECT_FALSE(engine.Window_Local(foreign));
  EXPECT_TRUE(engine.Window_Local(window.Handle()));
  EXPECT_EQ(PropertiesOf(foreign), foreignBefore);
}

TEST_F(SubclassTest, EngineWithoutAProcedureOfItsOwnCannotSubclassAndChangesNothing) {
  // Instances hold their window procedures from a fixed set; once all are
  // taken, another instance reports that it cannot subclass.
  std::vector<std::unique_ptr<MGSubclass>> engines;
  TestClient a("A", 0, 100);
  const HWND h = window.Handle();
  bool failed = false;
  for (int i = 0; i < 1000 && !failed; ++i) {
    engines.push_back(std::make_unique<MGSubclass>());
    try {
      engines.back()->Attach_Message(a, h, kTestMessage);
      engines.back()->Detach_Message(a, h, kTestMessage);
    } catch (const RuntimeError& error) {
      failed = true;
      EXPECT_EQ(error.Number(), static_cast<long>(0x80043319));
      EXPECT_EQ(error.Description(), "Can't subclass window");
    }
  }
  ASSERT_TRUE(failed);
  EXPECT_EQ(window.Procedure(), &BaseProc);
  EXPECT_EQ(PropertiesOf(h), baseline);

  // Ending one instance frees its procedure for the next.
  engines.erase(engines.begin());
  MGSubclass next;
  EXPECT_NO_THROW(next.Attach_Message(a, h, kTestMessage));
  EXPECT_EQ(window.Send(kTestMessage), 100);
  next.Detach_Message(a, h, kTestMessage);
}

// ------------------------------------------------------------ names

TEST(SubclassNames, HandlesAreWrittenAsSigned32BitNumbers) {
  struct Case {
    std::intptr_t handle;
    const char* text;
  };
  const Case cases[] = {
      {0, "0"},
      {590, "590"},
      {-5, "-5"},
      {0x7FFFFFFF, "2147483647"},
      {static_cast<std::intptr_t>(std::int32_t{-2147483647 - 1}), "-2147483648"},
      // Only the low 32 bits of a handle count, whatever the build.
      {static_cast<std::intptr_t>(static_cast<std::uintptr_t>(0x80000000u)), "-2147483648"},
      {static_cast<std::intptr_t>(static_cast<std::uintptr_t>(0xFFFFFFFEu)), "-2"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(HandleText(reinterpret_cast<HWND>(c.handle)), c.text) << c.handle;
  }
}

TEST_F(SubclassTest, NegativeMessageNumbersNameAndReachTheirClients) {
  const UINT negative = 0x80000085u;  // -2147483515 as a signed 32-bit number
  TestClient a("A", 0, 100, &engine);
  const HWND h = window.Handle();
  engine.Attach_Message(a, h, negative);

  const Properties properties = PropertiesOf(h);
  EXPECT_EQ(properties.at(WindowName(h) + "#-2147483515C"), 1);
  EXPECT_EQ(properties.at(WindowName(h) + "#-2147483515#1"), Address(a));

  // Straight into the window procedure, as the system would dispatch it.
  EXPECT_EQ(CallWindowProcA(window.Procedure(), h, negative, kWParam, kLParam), 100);
  EXPECT_EQ(a.seenMessage, negative);
  EXPECT_EQ(a.seenCurrentMessage, negative);

  engine.Detach_Message(a, h, negative);
  EXPECT_EQ(PropertiesOf(h), baseline);
}

}  // namespace
}  // namespace corvane::skin
