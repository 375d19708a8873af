/*
 * Fills the place of a layout algorithm with a provider that leaves the graph untouched and
 * returns an error; the factory binds the identifier which that error names.
 */
#include "core/providers/pending_layout_provider.hpp"

namespace morvik::core::providers {

std::expected<void, std::string> PendingLayoutProvider::layout(graph::RuvGraph&, graph::NodeId) {
    return std::unexpected("TODO: layout algorithm " + identifier_ + " is not implemented yet");
}

LayoutProviderFactory pending_provider_factory(std::string identifier) {
    return [identifier = std::move(identifier)] {
        return std::unique_ptr<LayoutProvider>(std::make_unique<PendingLayoutProvider>(identifier));
    };
}

}  // namespace morvik::core::providers
