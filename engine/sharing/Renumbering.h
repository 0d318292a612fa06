#pragma once

#include <algorithm>
#include <cstdint>
#include <optional>
#include <unordered_map>
#include <utility>
#include <vector>

#include "models/store/DataStore.h"

namespace qivra {

using IdentifierMap = std::unordered_map<EntityID, EntityID>;

// The incoming identifiers and the fresh ones they received, per kind, while
// records from outside (a bundle, a skill, a bridge pack) join a store. The
// later of two incoming records with one identifier wins the mapping.
struct Renumbering {
    IdentifierMap actions;
    IdentifierMap launchers;
    IdentifierMap contexts;
    IdentifierMap shortcuts;
    IdentifierMap menus;
    std::int64_t dropped = 0;

    // The fresh identifier, or nothing (counted) when the document did not
    // carry the record: its number would name an unrelated record here.
    std::optional<EntityID> map(const IdentifierMap& map, EntityID id) {
        const auto found = map.find(id);
        if (found != map.end()) return found->second;
        ++dropped;
        return std::nullopt;
    }

    // Rewrites each reference through `map`, leaving out those it lacks.
    template <class Reference>
    void rewrite(std::vector<Reference>& references, const IdentifierMap& map,
                 EntityID Reference::*field) {
        std::erase_if(references, [&](Reference& reference) {
            const auto fresh = this->map(map, reference.*field);
            if (!fresh) return true;
            reference.*field = *fresh;
            return false;
        });
    }

    template <class Record>
    void rewriteContextsAndLaunchers(Record& record) {
        rewrite(record.contexts, contexts, &ContextReference::contextID);
        rewrite(record.launchers, launchers, &LauncherReference::launcherID);
    }

    // A shortcut's three reference lists.
    void rewriteShortcut(Shortcut& shortcut) {
        rewrite(shortcut.actions, actions, &ActionReference::actionID);
        rewriteContextsAndLaunchers(shortcut);
    }
};

// Copies the records under identifiers from `fresh` (called once per record),
// recording the mapping in `map` when given.
template <class Incoming, class Into, class Fresh>
void addRenumbered(const Incoming& incoming, Into& into, Fresh&& fresh, IdentifierMap* map) {
    for (const auto& record : incoming) {
        typename Into::value_type copy = record;
        copy.id = fresh();
        if (map) (*map)[record.id] = copy.id;
        into.push_back(std::move(copy));
    }
}

}  // namespace qivra
