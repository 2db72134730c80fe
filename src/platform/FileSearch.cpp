#include "FileSearch.h"

namespace tovella {

// FileSearch::shared() and setShared() live with the desktop's search
// (desktop/HomeFileSearch.cpp), which is the default.
FileSearch::~FileSearch() = default;

} // namespace tovella
