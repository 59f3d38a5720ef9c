#pragma once

#include "analytics/HttpClient.h"

#include <QString>

namespace analytics {

// Loads the HTTP module from the program's own folder (where the build puts it beside the
// program), else from the loader's search path, and checks that it is of this build's
// version. Not thread-safe and never unloaded; the caller keeps the answer. On failure
// returns nullptr and says why in problem.
const THttpModuleApi *OpenHttpModule(QString *problem);

} // namespace analytics
