#pragma once

namespace qivra {

// The trees this copy was built from and in. A copy that is not a package's
// is updated from its source tree, and when run from its build tree it reads
// the installed files' copies there. Only the programs' mains read these.
// They are defined in a file of their own (BuildOrigin.cpp.in), so no other
// object names the folders and a clone elsewhere shares them through ccache.
extern const char* const buildSourceTree;
extern const char* const buildTree;
extern const char* const buildProgramData;

}  // namespace qivra
