#include "console/second_stages.h"

#include "console/console.h"

namespace corvane {

void InstallSecondStages(Console&) {}

}  // namespace corvane
