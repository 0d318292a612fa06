#include "models/EntityID.h"

namespace qivra {

void to_json(Json& out, const EntityID& id) {
    out = Json{{"rawValue", id.rawValue}};
}

void from_json(const Json& in, EntityID& id) {
    id.rawValue = coding::required<std::uint32_t>(in, "rawValue");
}

}  // namespace qivra
