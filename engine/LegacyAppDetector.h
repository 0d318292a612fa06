// Placeholder until the running applications are looked at: it finds no classic edition.
#pragma once

namespace qivra {

// Tells whether a classic edition of the product runs beside this one.
// Looking at the running applications is not built yet: none is ever found.
class LegacyAppDetector {
public:
    virtual ~LegacyAppDetector() = default;
    virtual bool isLegacyQivraRunning() const { return false; }
    // Shows, once, the window saying the classic edition still runs.
    virtual void showConflictAlertIfNeeded() {}
};

}  // namespace qivra
