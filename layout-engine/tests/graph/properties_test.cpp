// Property maps: typed reads, stored defaults, order and equality.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "core/options_gen/core_enums.hpp"
#include "graph/enum_set.hpp"
#include "graph/kvector.hpp"
#include "graph/property_map.hpp"
#include "graph/spacing.hpp"

namespace {

using namespace morvik::graph;
using morvik::core::options_gen::Direction;
using morvik::core::options_gen::SizeConstraint;

// With no default function given, a plain get falls back to a value-initialised result: false for
// this flag, 0 for NUMBER_AS_INT and an empty string for TEXT.
constinit const Property<bool> FLAG{"test.flag"};
constinit const Property<bool> FLAG_TRUE{"test.flag", [] { return true; }};
constinit const Property<std::int32_t> COUNT{"test.count", [] { return 4; }};
// This property, NUMBER and SPACING share one id with three value types, so a test can store an
// entry through one of them and read it through another.
constinit const Property<std::int32_t> NUMBER_AS_INT{"test.number"};
constinit const Property<double> NUMBER{"test.number"};
constinit const Property<std::string> TEXT{"test.text"};
constinit const Property<Direction> DIR{"test.dir", [] { return Direction::UP; }};
constinit const Property<EnumSet<SizeConstraint>> SET{"test.set",
                                                     [] { return EnumSet<SizeConstraint>{SizeConstraint::PORTS}; }};
constinit const Property<Spacing> SPACING{"test.number", [] { return Spacing::uniform(3.0); }};
// PAD12 and PAD15 have the same id and type but different defaults. Which default a map ends up
// holding therefore depends on which property is read first.
constinit const Property<Spacing> PAD12{"org.vedidiz.ruv.padding", [] { return Spacing::uniform(12.0); }};
constinit const Property<Spacing> PAD15{"org.vedidiz.ruv.padding", [] { return Spacing::uniform(15.0); }};
constinit const Property<std::vector<std::int32_t>> LIST{"test.list", [] { return std::vector<std::int32_t>{1, 2}; }};
constinit const Property<KVector> VEC{"test.vec", [] { return KVector{1.0, 2.0}; }};
constinit const Property<std::int32_t> A{"a"};
constinit const Property<std::int32_t> B{"b"};
constinit const Property<std::int32_t> C{"c"};
// Shares the id "a" with A but holds a double, for replacing an int entry by a value of another
// type and for comparing maps whose numbers are equal but whose types differ.
constinit const Property<double> A_DOUBLE{"a"};

// Lists the ids in the map's own entry order. Comparing this list shows where an entry sits after
// a replacement, a removal or a stored default, which single reads can't show.
std::vector<std::string> ids(const PropertyMap& m) {
    std::vector<std::string> out;
    for (auto& [id, v] : m.entries()) out.push_back(id);
    return out;
}

// Reading a bool, an int, an enumeration or a string hands out the default without inserting it.
// The final empty check proves that for the whole sequence of reads.
TEST(PropertyMap, ScalarReadsDoNotStore) {
    PropertyMap m;
    EXPECT_FALSE(m.get(FLAG));
    // get_opt tells a missing default apart from a default value: it has nothing to give for FLAG,
    // while get turned the same absence into false. COUNT has a default, so get_opt yields 4
    // there.
    EXPECT_FALSE(m.get_opt(FLAG).has_value());
    EXPECT_TRUE(m.get(FLAG_TRUE));
    EXPECT_EQ(m.get(COUNT), 4);
    EXPECT_EQ(m.get_opt(COUNT), 4);
    EXPECT_EQ(m.get(DIR), Direction::UP);
    EXPECT_EQ(m.get(TEXT), "");
    EXPECT_TRUE(m.empty());
}

// Enum sets, lists and vectors behave differently from scalars: the first get writes the default
// into the map, so a read changes what has, ids and later equality checks see.
TEST(PropertyMap, SetListAndGeometryDefaultsAreStored) {
    PropertyMap m;
    EXPECT_EQ(m.get(SET), EnumSet<SizeConstraint>{SizeConstraint::PORTS});
    EXPECT_TRUE(m.has(SET));
    // try_get ignores defaults, so finding the value here means that the get above really put it
    // into the map.
    EXPECT_EQ(m.try_get(SET), EnumSet<SizeConstraint>{SizeConstraint::PORTS});
    EXPECT_EQ(ids(m), std::vector<std::string>{"test.set"});

    EXPECT_EQ(m.get(LIST), (std::vector<std::int32_t>{1, 2}));
    EXPECT_EQ(m.get(VEC), (KVector{1.0, 2.0}));
    // Stored defaults are appended in the order of their first read, not in the order in which the
    // properties are declared.
    EXPECT_EQ(ids(m), (std::vector<std::string>{"test.set", "test.list", "test.vec"}));
}

// Even SET, whose default get would store, stays absent here. try_get is the read to use where the
// map must not change.
TEST(PropertyMap, TryGetNeverUsesDefaults) {
    PropertyMap m;
    EXPECT_FALSE(m.try_get(SET).has_value());
    EXPECT_FALSE(m.try_get(COUNT).has_value());
    EXPECT_TRUE(m.empty());
}

TEST(PropertyMap, SetReplacesInPlaceUnsetClosesTheGap) {
    PropertyMap m;
    m.set(A, 1);
    m.set(B, 2);
    m.set(C, 3);
    // Setting an existing id keeps its slot, so "a" stays in front of "b" and "c" with the new
    // value 10 instead of moving to the end.
    m.set(A, 10);
    EXPECT_EQ(ids(m), (std::vector<std::string>{"a", "b", "c"}));
    EXPECT_EQ(m.get_opt(A), 10);
    m.unset(B);
    EXPECT_EQ(ids(m), (std::vector<std::string>{"a", "c"}));
    // Removing an id that is already gone, or one that was never stored, leaves the remaining
    // entries and their order alone.
    m.unset(B);
    m.unset("never.seen.anywhere");
    EXPECT_EQ(ids(m), (std::vector<std::string>{"a", "c"}));
    // A value of another type replaces in place too.
    m.set(A_DOUBLE, 2.5);
    EXPECT_EQ(ids(m), (std::vector<std::string>{"a", "c"}));
    // The entry "a" still exists but now holds the double 2.5, so a typed read as int finds
    // nothing.
    EXPECT_FALSE(m.try_get(A).has_value());
}

TEST(PropertyMap, ValueOfAnotherTypeCountsAsAbsent) {
    PropertyMap m;
    m.set(NUMBER, 1.5);
    EXPECT_FALSE(m.try_get(NUMBER_AS_INT).has_value());
    // The stored 1.5 isn't converted to 1. The type differs, so the read falls back to the int
    // default, 0.
    EXPECT_EQ(m.get(NUMBER_AS_INT), 0);
    // has looks at the id alone, so it can be true while try_get for the same property is empty.
    // Don't use it as a check that a typed read will succeed.
    EXPECT_TRUE(m.has(NUMBER_AS_INT));
    EXPECT_EQ(m.try_get_by_id<double>("test.number"), 1.5);
    EXPECT_FALSE(m.try_get_by_id<std::int32_t>("test.number").has_value());
}

TEST(PropertyMap, StoredDefaultReplacesValueOfAnotherType) {
    PropertyMap m;
    m.set(A, 1);
    // Puts a string under the id that SPACING uses, between two other entries, so that both the
    // type mismatch and the slot can be checked.
    m.set_by_id("test.number", make_value(std::string("text")));
    m.set(C, 3);
    // get_opt stores the default for this kind of value just as get does. The string is
    // overwritten by the spacing in the middle slot, hence the unchanged order a, test.number, c
    // below.
    EXPECT_EQ(m.get_opt(SPACING), Spacing::uniform(3.0));
    EXPECT_EQ(ids(m), (std::vector<std::string>{"a", "test.number", "c"}));
    EXPECT_EQ(m.try_get(SPACING), Spacing::uniform(3.0));
}

TEST(PropertyMap, FirstStoredDefaultWins) {
    PropertyMap m;
    EXPECT_EQ(m.get(PAD12), Spacing::uniform(12.0));
    // The previous read stored 12 under the shared id, so PAD15 finds a value of the right type
    // and its own default of 15 isn't used. The fresh map n shows that default when PAD15 is read
    // first.
    EXPECT_EQ(m.get(PAD15), Spacing::uniform(12.0));
    PropertyMap n;
    EXPECT_EQ(n.get(PAD15), Spacing::uniform(15.0));
}

constinit const Property<std::int32_t> X{"x"};
constinit const Property<std::int32_t> Y{"y"};
constinit const Property<std::int32_t> Z{"z"};

TEST(PropertyMap, CopyFromReplacesAndAppends) {
    PropertyMap src;
    src.set(X, 1);
    src.set(Y, 2);
    PropertyMap dst;
    dst.set(Y, 5);
    dst.set(Z, 3);
    dst.copy_from(src);
    // "y" keeps its slot and takes the source value 2, "z" exists just in the target and survives,
    // and "x" is new and goes to the end.
    EXPECT_EQ(ids(dst), (std::vector<std::string>{"y", "z", "x"}));
    EXPECT_EQ(dst.get_opt(Y), 2);
    EXPECT_EQ(dst.get_opt(Z), 3);
    EXPECT_EQ(dst.get_opt(X), 1);
    // Writing to the target after the copy must not reach the source, so the two maps can't share
    // the entry.
    dst.set(X, 9);
    EXPECT_EQ(src.get_opt(X), 1);
}

TEST(PropertyMap, ReadsHandOutCopies) {
    PropertyMap m;
    m.set(LIST, {7});
    std::vector<std::int32_t> got = m.get(LIST);
    got.push_back(8);
    EXPECT_EQ(m.get(LIST), std::vector<std::int32_t>{7});
    PropertyMap copy = m;
    // find_mut gives a pointer into the copy's own storage. If copying the map shared the list,
    // the 9 would show up in m as well.
    copy.find_mut(LIST)->push_back(9);
    EXPECT_EQ(m.get(LIST), std::vector<std::int32_t>{7});
}

TEST(PropertyMap, EqualityIgnoresOrderButNotTypes) {
    PropertyMap ab;
    ab.set(A, 1);
    ab.set(B, 2);
    PropertyMap ba;
    ba.set(B, 2);
    ba.set(A, 1);
    EXPECT_TRUE(ab == ba);
    PropertyMap a;
    a.set(A, 1);
    EXPECT_FALSE(a == ab);
    // The comparison is made both ways round because a check that walks the entries of one side
    // alone would accept the smaller map as equal to the larger one.
    EXPECT_FALSE(ab == a);
    PropertyMap a_double;
    a_double.set(A_DOUBLE, 1.0);
    // The int 1 and the double 1.0 under the same id are different values, so the maps differ.
    EXPECT_FALSE(a == a_double);
}

TEST(PropertyMap, HasAndSetById) {
    PropertyMap m;
    EXPECT_FALSE(m.has("test.dir"));
    m.set_by_id("test.dir", make_value(Direction::DOWN));
    EXPECT_TRUE(m.has("test.dir"));
    EXPECT_TRUE(m.has(DIR));
    EXPECT_EQ(m.get(DIR), Direction::DOWN);
    // Asserting instead of expecting ends the test on a null pointer, since the next line
    // dereferences the result.
    ASSERT_NE(m.value_by_id("test.dir"), nullptr);
    EXPECT_EQ(m.value_by_id("test.dir")->to_java_string(), "DOWN");
    EXPECT_EQ(m.value_by_id("absent"), nullptr);
}

// Values of every storage kind (small trivially copyable ones held inside the entry, the others on
// the heap) keep their texts through growth, copies, replacement by another type and removal.
TEST(PropertyMap, ValuesInsideAndOnTheHeapBehaveAlike) {
    // Checked at compile time, so a change to one of these types that pushes it out of the entry
    // breaks the build and not just a run.
    static_assert(PropValue::held_inline<double> && PropValue::held_inline<Spacing> &&
                  PropValue::held_inline<EnumSet<SizeConstraint>> && PropValue::held_inline<Direction>);
    static_assert(!PropValue::held_inline<std::string> && !PropValue::held_inline<std::vector<std::int32_t>>);
    PropertyMap m;
    m.set(NUMBER, 1.5);
    m.set(TEXT, "some text that is longer than a short string");
    m.set(SET, EnumSet<SizeConstraint>{SizeConstraint::PORTS});
    m.set(LIST, {3, 4});
    m.set(VEC, {5.0, 6.0});
    m.set(DIR, Direction::LEFT);
    m.set(PAD12, Spacing::uniform(2.0));
    // This text is kept as the reference for the untouched original. The debug form differs from
    // to_java_string: strings are quoted and a spacing is written with its field names in braces.
    const std::string text = m.debug_text();
    EXPECT_EQ(text, "{test.number: 1.5, test.text: \"some text that is longer than a short string\", "
                    "test.set: [PORTS], test.list: [3, 4], test.vec: (5.0,6.0), test.dir: LEFT, "
                    "org.vedidiz.ruv.padding: Spacing { top: 2.0, bottom: 2.0, left: 2.0, right: 2.0 }}");

    PropertyMap copy = m;
    EXPECT_TRUE(copy == m);
    // Changes a list, a vector's coordinate and a string through pointers into the copy. The
    // original must still print the saved text, which fails if either map reaches the other's
    // storage.
    copy.find_mut(LIST)->push_back(5);
    copy.find_mut(VEC)->x = 7.0;
    copy.find_mut(TEXT)->clear();
    EXPECT_EQ(m.debug_text(), text);
    EXPECT_FALSE(copy == m);

    // Replacing in place by a value of another type, both ways, keeps the order.
    m.set(NUMBER_AS_INT, 8);
    // The list entry goes from a heap value to one held inside the entry, and the next line puts a
    // heap string where a vector was. Old storage has to be released correctly while the slot
    // stays the same.
    m.set_by_id("test.list", make_value(2.5));
    m.set_by_id("test.vec", make_value(std::string("v")));
    EXPECT_EQ(ids(m), (std::vector<std::string>{"test.number", "test.text", "test.set", "test.list", "test.vec",
                                                "test.dir", "org.vedidiz.ruv.padding"}));
    EXPECT_EQ(m.try_get(NUMBER_AS_INT), 8);
    EXPECT_EQ(m.try_get(NUMBER), std::nullopt);
    EXPECT_EQ(m.value_by_id("test.list")->to_java_string(), "2.5");
    EXPECT_EQ(m.try_get(VEC), std::nullopt);
    EXPECT_EQ(m.get(VEC), (KVector{1.0, 2.0}));  // the default replaces the text in place
    m.unset(TEXT);
    m.unset(SET);
    EXPECT_EQ(m.debug_text(), "{test.number: 8, test.list: 2.5, test.vec: (1.0,2.0), test.dir: LEFT, "
                              "org.vedidiz.ruv.padding: Spacing { top: 2.0, bottom: 2.0, left: 2.0, right: 2.0 }}");

    // A moved value leaves an empty one behind; a copied heap value is a copy of its own.
    PropValue text_value = PropValue::of(std::string("abc"));
    // The copy is taken before the move and then extended, so "abc" in moved and "abcd" in copied
    // show that they don't share one string.
    PropValue copied = text_value;
    *copied.get_if<std::string>() += "d";
    PropValue moved = std::move(text_value);
    EXPECT_TRUE(text_value.empty());
    EXPECT_EQ(moved.to_java_string(), "abc");
    EXPECT_EQ(copied.to_java_string(), "abcd");
    EXPECT_TRUE(moved.same_bits(*make_value(std::string("abc"))));
    // The two zeros differ in their sign bit, so same_bits tells them apart, while eq_value
    // compares them as numbers and finds them equal.
    EXPECT_FALSE(PropValue::of(0.0).same_bits(PropValue::of(-0.0)));
    EXPECT_TRUE(PropValue::of(0.0).eq_value(PropValue::of(-0.0)));
}

}  // namespace
