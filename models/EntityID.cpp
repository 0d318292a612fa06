#include "models/EntityID.h"

namespace qivra {

void to_json(Json& out, const EntityID& id) {
    // Built member by member: an initializer list costs several copies, and
    // every record holds identifiers.
    out = Json::object();
    out["rawValue"] = id.rawValue;
}

void decodeFields(coding::FieldReader& in, EntityID& id) {
    in.required("rawValue", id.rawValue);
}

void from_json(const Json& in, EntityID& id) {
    coding::readFields(in, id);
}

}  // namespace qivra
