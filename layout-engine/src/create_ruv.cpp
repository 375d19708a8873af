/*
 * Builds the engine object by filling its two registries, one algorithm family after another. For
 * most families the options go into ruv.options first, then an entry with id, display name,
 * provider factory and feature mask goes into ruv.algorithms. The last family is handed both
 * registries in a single call.
 */
#include "create_ruv.hpp"

#include "alg_force/force_options.hpp"
#include "alg_force/provider.hpp"
#include "alg_force/stress/stress_layout_provider.hpp"
#include "alg_force/stress_options.hpp"
#include "alg_layered/layered_options.hpp"
#include "alg_layered/provider.hpp"
#include "alg_radial/provider.hpp"
#include "alg_radial/radial_options.hpp"
#include "alg_rectpacking/provider.hpp"
#include "alg_rectpacking/rectpacking_options.hpp"
#include "alg_ridiv/ridiv_options.hpp"
#include "alg_topdownpacking/provider.hpp"
#include "alg_topdownpacking/topdownpacking_options.hpp"
#include "alg_vovav/compaction_provider.hpp"
#include "alg_vovav/overlap_removal_provider.hpp"
#include "alg_vovav/vovav_options.hpp"
#include "alg_zevizu/provider.hpp"
#include "alg_zevizu/zevizu_options.hpp"

namespace morvik {

using core::SupportedFeatures;

core::Ruv create_ruv() {
    core::Ruv ruv;
    // Both names refer into the local ruv, so whatever is registered through them ends up in the
    // object that is returned.
    core::data::LayoutMetaDataRegistry& options = ruv.options;
    core::AlgorithmRegistry& algorithms = ruv.algorithms;

    alg_layered::options_gen::register_layered_options(options);
    // 127 sets the seven lowest bits of the feature mask, where other entries name their flags or
    // pass 0.
    algorithms.push({"org.vedidiz.ruv.layered", "RUV Layered",
                     core::provider_factory<alg_layered::provider::LayeredLayoutProvider>(), {127}});

    // Force and stress are separate algorithms with separate option sets, so both sets are
    // registered before the two entries.
    alg_force::options::register_force_options(options);
    alg_force::options::register_stress_options(options);
    algorithms.push({"org.vedidiz.ruv.force", "RUV Force", core::provider_factory<alg_force::ForceLayoutProvider>(),
                     {SupportedFeatures::MULTI_EDGES | SupportedFeatures::EDGE_LABELS}});
    // A mask of 0 declares none of the SupportedFeatures flags.
    algorithms.push({"org.vedidiz.ruv.stress", "RUV Stress", core::provider_factory<alg_force::stress::StressLayoutProvider>(), {0}});

    alg_radial::options::register_radial_options(options);
    algorithms.push({"org.vedidiz.ruv.radial", "RUV Radial", core::provider_factory<alg_radial::RadialLayoutProvider>(), {0}});

    alg_rectpacking::options::register_rectpacking_options(options);
    algorithms.push({"org.vedidiz.ruv.rectpacking", "RUV Rectangle Packing",
                     core::provider_factory<alg_rectpacking::RectPackingLayoutProvider>(), {0}});

    alg_zevizu::options::register_zevizu_options(options);
    algorithms.push({"org.vedidiz.ruv.zevizu", "RUV Ze. Vizu", core::provider_factory<alg_zevizu::TreeLayoutProvider>(),
                     {SupportedFeatures::DISCONNECTED}});

    alg_topdownpacking::options::register_topdownpacking_options(options);
    algorithms.push({"org.vedidiz.ruv.topdownpacking", "RUV Top-down Packing",
                     core::provider_factory<alg_topdownpacking::provider::TopdownpackingLayoutProvider>(), {0}});

    // One option set serves both entries below; a second registration for the overlap removal is
    // not needed.
    alg_vovav::options::register_vovav_options(options);
    algorithms.push({"org.vedidiz.ruv.vovavCompaction", "RUV VOVaV Compaction",
                     core::provider_factory<alg_vovav::VovavCompactionLayoutProvider>(), {0}});
    algorithms.push({"org.vedidiz.ruv.vovavOverlap", "RUV VOVaV Overlap Removal",
                     core::provider_factory<alg_vovav::OverlapRemovalLayoutProvider>(), {0}});

    alg_ridiv::register_ridiv(options, algorithms);
    return ruv;
}

}  // namespace morvik
