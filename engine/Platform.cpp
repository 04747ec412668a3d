#include "Platform.h"

namespace tovi {

// The build defines PALLETTO_HANDHELD for this file alone (CMakeLists.txt).
#ifdef PALLETTO_HANDHELD
bool isHandheld() { return true; }
#else
bool isHandheld() { return false; }
#endif

}  // namespace tovi
