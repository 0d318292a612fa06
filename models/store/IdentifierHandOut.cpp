#include "models/store/IdentifierHandOut.h"

#include "models/store/DataStore.h"

namespace qivra {

std::uint64_t IdentifierHandOut::available() const {
    return static_cast<std::uint64_t>(maxCounter - counter_) - taken_.size();
}

void IdentifierHandOut::require(std::uint64_t count) const {
    if (count > available())
        throw IdentifierExhausted("No more " + kind_ +
                                  " identifiers can be handed out: the counter is at " +
                                  std::to_string(counter_) + ".");
}

EntityID IdentifierHandOut::next() {
    require(1);
    while (taken_.erase(counter_) > 0)
        ++counter_;
    return EntityID(counter_++);
}

}  // namespace qivra
