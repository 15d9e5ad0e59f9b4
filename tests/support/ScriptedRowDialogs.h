/*
 * Stands in for the row dialogs in tests: each new-row question takes the next scripted answer in
 * order, each formula-update choice accepts all proposals or none, and everything the dialogs were
 * shown is kept for later checks.
 */
#pragma once

#include "editor/editing/RowOperations.h"

#include <deque>
#include <optional>
#include <stdexcept>
#include <vector>

namespace bilvor {

// Row dialogs answering from a script and recording what they were shown.
class TScriptedRowDialogs : public TRowDialogs {
public:
    std::deque<std::optional<TNewRowPlace>> Places;
    std::vector<TNewRowOffer> Offers;
    std::vector<std::vector<TOpisZmiany>> Proposals;
    bool AcceptUpdates = true;

    std::optional<TNewRowPlace> AskNewRowPlace(const TNewRowOffer& offer) override {
        // The offer is kept even when no answer is left and the call throws.
        Offers.push_back(offer);
        if (Places.empty())
            throw std::logic_error("unexpected row dialog for " + offer.RowText);
        auto place = Places.front();
        Places.pop_front();
        return place;
    }
    std::vector<TOpisZmiany> ChooseFormulaUpdates(const std::vector<TOpisZmiany>& proposals) override {
        Proposals.push_back(proposals);
        return AcceptUpdates ? proposals : std::vector<TOpisZmiany>{};
    }
};

} // namespace bilvor
