// The registration of typed options: the value kind and text parser of each value type, and the
// record made from an option constant. Included by the files that register options, not by the
// option headers.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "core/data/layout_meta_data_registry.hpp"
#include "core/data/option.hpp"
#include "core/data/option_data.hpp"
#include "core/data/resolved_algorithm.hpp"
#include "core/data/value_parsers.hpp"
#include "graph/enum_set.hpp"
#include "graph/individual_spacings.hpp"
#include "graph/kvector.hpp"
#include "graph/prop_value.hpp"
#include "graph/ruv_enum.hpp"
#include "graph/spacing.hpp"

namespace morvik::core::data {

// The value kind and parser of an option value type. A type with no entry here cannot be the type
// of a registered option: its registration does not compile.
template <class T>
struct OptionKind;

template <OptionType Type, ValueParser Parser = nullptr>
struct OptionKindOf {
    static constexpr OptionType type = Type;
    static constexpr ValueParser parser = Parser;
};

template <>
struct OptionKind<std::string> : OptionKindOf<OptionType::String> {};
template <>
struct OptionKind<bool> : OptionKindOf<OptionType::Boolean> {};
template <>
struct OptionKind<std::int32_t> : OptionKindOf<OptionType::Int> {};
template <>
struct OptionKind<double> : OptionKindOf<OptionType::Double> {};
template <graph::RuvEnum E>
struct OptionKind<E> : OptionKindOf<OptionType::Enum, &parse_enum<E>> {};
template <graph::RuvEnum E>
struct OptionKind<graph::EnumSet<E>> : OptionKindOf<OptionType::EnumSet, &parse_enumset<E>> {};
template <>
struct OptionKind<graph::Spacing> : OptionKindOf<OptionType::Object, &parse_margin> {};
template <>
struct OptionKind<graph::KVector> : OptionKindOf<OptionType::Object, &parse_kvector> {};
template <>
struct OptionKind<graph::KVectorChain> : OptionKindOf<OptionType::Object, &parse_kvectorchain> {};
template <>
struct OptionKind<graph::IndividualSpacings> : OptionKindOf<OptionType::Object, &parse_individual_spacings> {};
// Values that the engine stores but no option text gives.
template <>
struct OptionKind<std::vector<std::int32_t>> : OptionKindOf<OptionType::Unparseable> {};
template <>
struct OptionKind<ResolvedAlgorithm> : OptionKindOf<OptionType::Unparseable> {};
template <>
struct OptionKind<Unparseable> : OptionKindOf<OptionType::Unparseable> {};

template <class T>
std::unique_ptr<graph::PropValue> boxed_default_of(const graph::PropertyKey& key) {
    const auto& option = static_cast<const Option<T>&>(key);
    if (!option.has_default()) return nullptr;
    return graph::make_value<T>(option.make_default());
}

// The record of an option constant; the group is the identifier's path after group_prefix.
template <class T>
OptionData option_record(const Option<T>& option, std::string_view group_prefix) {
    return OptionData{OptionKind<T>::type,
                      OptionKind<T>::parser,
                      option.id(),
                      option_group(option.id(), group_prefix),
                      option.legacy_ids(),
                      option.targets(),
                      &option,
                      &boxed_default_of<T>};
}

// Appends the records of the option constants, in the order given. The records point at the
// constants, which must be static (the `inline constinit const` option constants are).
template <class... T>
void register_options(LayoutMetaDataRegistry& registry, std::string_view group_prefix, const Option<T>&... options) {
    (registry.register_option(option_record(options, group_prefix)), ...);
}

}  // namespace morvik::core::data
