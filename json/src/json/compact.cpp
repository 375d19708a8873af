/*
 * Parses JSON text into a compact tree and turns such a tree back into text.
 * CompactDocument::parse hands the text to a Builder, which first tries the quick scanner with
 * itself as the handler and, if that gives up, starts over with the checking Reader. Both routes
 * collect finished values on the same scratch stacks and copy each container's children as one
 * contiguous run into the document's arena when it closes. Numbers, and strings that needed no
 * decoding, remain views into the input, while decoded strings are copied into the arena.
 */
#include "json/compact.hpp"

#include <algorithm>
#include <cstring>
#include <new>
#include <unordered_map>
#include <utility>

#include "json/scan.hpp"
#include "json/writer.hpp"

namespace morvik::json {

// Walks the members in order, so the cost grows with their number. The builder has already merged
// repeated keys, so the first match is the only one; an absent key gives nullptr.
const CompactValue* CompactObject::find(std::string_view key) const {
    for (const CompactMember& member : *this) {
        if (member.key == key) return &member.value;
    }
    return nullptr;
}

// A boolean has no storage of its own: the builder leaves the data pointer null and puts 1 or 0 in
// the size field, which is read back here.
std::optional<bool> CompactValue::as_bool() const {
    if (!is_bool()) return std::nullopt;
    return size() != 0;
}

// The view points at the stored characters without copying them, so it is usable only while the
// input text and the document's arena both exist.
std::optional<std::string_view> CompactValue::as_string() const {
    if (!is_string()) return std::nullopt;
    return std::string_view(static_cast<const char*>(data_), size());
}

std::optional<std::string_view> CompactValue::number_text() const {
    if (!is_number()) return std::nullopt;
    return std::string_view(static_cast<const char*>(data_), size());
}

// The elements lie side by side in the arena, so a pointer and a count describe the array. An
// empty array has a null pointer and count 0.
std::optional<CompactArray> CompactValue::as_array() const {
    if (!is_array()) return std::nullopt;
    return CompactArray(static_cast<const CompactValue*>(data_), size());
}

std::optional<CompactObject> CompactValue::as_object() const {
    if (!is_object()) return std::nullopt;
    return CompactObject(static_cast<const CompactMember*>(data_), size());
}

namespace {

// Serves both as the normal block size and as the threshold from which a request gets a block to
// itself.
constexpr std::size_t BLOCK_BYTES = std::size_t{1} << 20;
// Objects up to this many members find their repeated keys by comparing every pair.
constexpr std::size_t PAIRWISE_KEYS = 16;

// Most keys of one object differ in length or first character: those are told apart inline.
bool same_key(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    // Both keys are empty at this point. Returning here keeps a[0] from being read and size() - 1
    // from wrapping around in the line below.
    if (a.empty()) return true;
    return a[0] == b[0] && std::memcmp(a.data() + 1, b.data() + 1, a.size() - 1) == 0;
}

}  // namespace

// Hands out the next bytes of the current block; nothing is freed singly, only whole blocks. Sizes
// are rounded up to a multiple of 16 so that the next piece starts on a 16-byte step: a request
// for 20 bytes takes 32. If only 16 are left, a new block is started and those 16 stay unused.
void* CompactDocument::allocate(std::size_t bytes) {
    bytes = (bytes + 15) & ~std::size_t{15};
    if (bytes > left_) {
        const std::size_t size = std::max(bytes, BLOCK_BYTES);
        // The bytes are left uninitialised, so callers must construct or copy into all they asked
        // for. Growing blocks_ moves only the owning pointers, so addresses already handed out
        // stay valid.
        blocks_.push_back(std::make_unique_for_overwrite<std::byte[]>(size));
        if (bytes >= BLOCK_BYTES) return blocks_.back().get();  // a block of its own; the current one stays
        free_ = blocks_.back().get();
        left_ = size;
    }
    void* out = free_;
    free_ += bytes;
    left_ -= bytes;
    return out;
}

std::string_view CompactDocument::copy_text(std::string_view text) {
    // Empty text takes no arena space and comes back as a view with a null pointer and size 0.
    if (text.empty()) return {};
    char* out = static_cast<char*>(allocate(text.size()));
    std::memcpy(out, text.data(), text.size());
    return {out, text.size()};
}

namespace {

// A stack of trivially copyable items whose push is a store and a count (growth out of line).
template <class T>
class Stack {
public:
    std::size_t size() const { return size_; }
    bool empty() const { return size_ == 0; }
    T* data() { return items_.data(); }
    T* begin() { return items_.data(); }
    T* end() { return items_.data() + size_; }
    T& back() { return items_[size_ - 1]; }
    // The item must not refer to an element of this same stack, because grow() may move the
    // storage before the item is read. Pointers from data(), begin() and back() are likewise
    // invalid after a growth.
    void push_back(const T& item) {
        if (size_ == items_.size()) [[unlikely]] {
            grow();
        }
        items_[size_++] = item;
    }
    void pop_back() { --size_; }
    void resize(std::size_t n) { size_ = n; }  // never more than the items pushed
    void clear() { size_ = 0; }

private:
    // Capacity goes 64, 128, 256 and so on. The vector's own size is the capacity here, while
    // size_ counts the items in use.
    [[gnu::noinline]] void grow() { items_.resize(std::max<std::size_t>(64, 2 * items_.size())); }

    std::vector<T> items_;
    std::size_t size_ = 0;
};

}  // namespace

// Reads the document with an explicit stack (the same order of reads as read_value), collecting
// the open containers' elements and members on scratch stacks and moving each run into the arena
// once its container closes.
class CompactDocument::Builder {
public:
    Builder(CompactDocument& document, std::string_view text, const ParseOptions& options)
        : doc_(document), reader_(text, options.max_depth) {}

    // The outer loop reads one scalar or opens one container; the inner loop hands a finished
    // value to its parent and closes containers until another value has to be read. Nesting lives
    // in frames_, so deep input does not deepen the call stack. It expects empty stacks and an
    // empty arena.
    Result<void> run() {
        for (;;) {
            CompactValue done;
            bool complete = true;
            const int c = reader_.peek_ws();
            switch (c) {
                case -1:
                    return std::unexpected(reader_.peek_error(message::EOF_VALUE));
                case 'n':
                    if (Result<void> r = reader_.read_null(); !r) return std::unexpected(r.error());
                    break;
                case 't':
                case 'f': {
                    Result<bool> r = reader_.read_bool();
                    if (!r) return std::unexpected(r.error());
                    done = CompactValue(Kind::BOOL, nullptr, *r ? 1 : 0);
                    break;
                }
                case '"': {
                    Result<std::string_view> r = reader_.read_string_view(scratch_);
                    if (!r) return std::unexpected(r.error());
                    done = CompactValue(Kind::STRING, owned(*r).data(), r->size());
                    break;
                }
                case '[':
                case '{':
                    if (Result<void> r = reader_.enter(); !r) return std::unexpected(r.error());
                    // The frame remembers where its run starts on values_ or members_. Nothing is
                    // complete yet, so the inner loop goes straight to asking for a first element
                    // or key.
                    frames_.push_back({c == '[', c == '[' ? values_.size() : members_.size(), {}, true, true, 0});
                    complete = false;
                    break;
                default:
                    if (c == '-' || (c >= '0' && c <= '9')) {
                        Result<NumberToken> r = reader_.read_number();
                        if (!r) return std::unexpected(r.error());
                        // The number is kept as its text and not converted, so its digits survive
                        // unchanged.
                        done = CompactValue(Kind::NUMBER, r->text.data(), r->text.size());
                        break;
                    }
                    return std::unexpected(reader_.peek_error(message::EXPECTED_VALUE));
            }
            for (;;) {
                if (complete) {
                    if (frames_.empty()) {
                        doc_.root_ = done;
                        return reader_.finish();
                    }
                    Frame& top = frames_.back();
                    if (top.is_array) {
                        values_.push_back(done);
                    } else {
                        // The key was stored in the frame before its value was read, and stays
                        // there while nested containers open and close above it.
                        members_.push_back({top.key, done});
                    }
                }
                Frame& top = frames_.back();
                if (top.is_array) {
                    Result<bool> more = reader_.next_element(top.first);
                    if (!more) return std::unexpected(more.error());
                    if (*more) break;
                    if (Result<void> r = reader_.end_array(); !r) return std::unexpected(r.error());
                    done = close_array(top.start);
                } else {
                    Result<bool> more = reader_.next_key(top.first);
                    if (!more) return std::unexpected(more.error());
                    if (*more) {
                        Result<std::string_view> key = reader_.read_string_view(scratch_);
                        if (!key) return std::unexpected(key.error());
                        if (Result<void> r = reader_.colon(); !r) return std::unexpected(r.error());
                        top.key = owned(*key);
                        break;
                    }
                    if (Result<void> r = reader_.end_object(); !r) return std::unexpected(r.error());
                    // This route does not keep key bits, so it must ask for the full search for
                    // repeated keys.
                    done = close_object(top.start, true);
                }
                // Balances the enter() made when the container opened. The closed container is now
                // a finished value itself, so the inner loop runs again to attach it to its parent
                // or make it the root.
                reader_.leave();
                frames_.pop_back();
                complete = true;
            }
        }
    }

    // The quick reading (scan.hpp) calls these.
    void begin_array() { frames_.push_back({true, values_.size(), {}, true, false, 0}); }
    // Starts with no key bits and no suspicion of a repeat; key() updates both as the names
    // arrive.
    void begin_object() { frames_.push_back({false, members_.size(), {}, true, false, 0}); }
    void end_array() {
        const CompactValue done = close_array(frames_.back().start);
        // The frame must go before add(), which looks at the innermost frame to find the parent.
        // With no frame left, the container becomes the root.
        frames_.pop_back();
        add(done);
    }
    void end_object() {
        const Frame& top = frames_.back();
        const CompactValue done = close_object(top.start, top.maybe_repeated);
        frames_.pop_back();
        add(done);
    }
    bool key(std::string_view text, bool decoded) {
        Frame& top = frames_.back();
        top.key = decoded ? doc_.copy_text(text) : text;
        // One bit of 64 per key from its length and first and last characters: a repeated key
        // finds its bit set already, distinct keys rarely do.
        const std::uint64_t bit = text.empty() ? 1
            : std::uint64_t{1} << ((text.size() * 7 + static_cast<unsigned char>(text.front()) * 3 +
                                    static_cast<unsigned char>(text.back())) & 63);
        // Equal keys share a bit, so a repeat cannot be missed. Different keys may collide, which
        // only costs a needless comparison in close_object: "name" gives 28 + 330 + 101 = 459 and
        // "a" gives 7 + 291 + 97 = 395, and both fall on bit 11.
        top.maybe_repeated |= (top.key_bits & bit) != 0;
        top.key_bits |= bit;
        return true;
    }
    void null() { add(CompactValue()); }
    void boolean(bool value) { add(CompactValue(Kind::BOOL, nullptr, value ? 1 : 0)); }
    void number(std::string_view text) { add(CompactValue(Kind::NUMBER, text.data(), text.size())); }
    void string(std::string_view text, bool decoded) {
        if (decoded) text = doc_.copy_text(text);
        add(CompactValue(Kind::STRING, text.data(), text.size()));
    }

    // Reads the text quickly, or, when the quick reading gives up, again with the checking
    // reader from the start (which finds the fault's message, if there is one).
    Result<void> read(std::string_view text, int max_depth) {
        if (scan::read_document(text, max_depth, *this)) return {};
        // The failed attempt may have left half-built runs and arena pieces. free_ and left_ must
        // be reset along with the blocks, or allocate() would hand out released memory. reader_
        // was not used by the quick attempt and still stands at the start of the text.
        frames_.clear();
        values_.clear();
        members_.clear();
        doc_.blocks_.clear();
        doc_.free_ = nullptr;
        doc_.left_ = 0;
        doc_.root_ = CompactValue();
        return run();
    }

private:
    [[gnu::always_inline]] void add(CompactValue value) {
        if (frames_.empty()) {
            doc_.root_ = value;
        } else if (frames_.back().is_array) {
            values_.push_back(value);
        } else {
            members_.push_back({frames_.back().key, value});
        }
    }
    // One open container. Its children occupy the top of their stack from start onwards, because
    // any nested container removes its own run before its result is pushed.
    struct Frame {
        bool is_array;
        std::size_t start;  // of the container's run on values_ or members_
        std::string_view key;
        bool first;
        bool maybe_repeated;     // objects: whether a key may come twice (always, when not known)
        std::uint64_t key_bits;  // objects read quickly: the bits of the keys so far (see key())
    };

    // A text read into the scratch string is copied into the arena; views into the input stay.
    std::string_view owned(std::string_view text) {
        // The address tells whether the text sits in the reused scratch string, which the next
        // string would overwrite. The copy has to be made before the clearing.
        if (!scratch_.empty() && text.data() == scratch_.data()) {
            const std::string_view copy = doc_.copy_text(text);
            scratch_.clear();
            return copy;
        }
        return text;
    }

    // For [1,[2,3]] the stack holds 1, 2, 3 when the inner array closes with start 1: 2 and 3 move
    // to the arena, the stack shrinks to 1, and the caller then pushes the inner array as the
    // second element.
    CompactValue close_array(std::size_t start) {
        const std::size_t n = values_.size() - start;
        CompactValue* out = nullptr;
        if (n > 0) {
            out = static_cast<CompactValue*>(doc_.allocate(n * sizeof(CompactValue)));
            std::uninitialized_copy(values_.begin() + start, values_.end(), out);
        }
        values_.resize(start);
        return CompactValue(Kind::ARRAY, out, n);
    }

    // Compacts the run in place, then copies it to the arena. kept is both the number of distinct
    // keys so far and the next write position; it never passes i, so no unread member is
    // overwritten. For {"a":1,"b":2,"a":3} the third member matches position 0 and replaces its
    // value, leaving a:3, b:2.
    CompactValue close_object(std::size_t start, bool maybe_repeated) {
        // A repeated key keeps its first position and takes the later value.
        std::size_t n = members_.size() - start;
        CompactMember* run = members_.data() + start;
        std::size_t kept = 0;
        if (!maybe_repeated) {
            kept = n;
        } else if (n <= PAIRWISE_KEYS) {
            for (std::size_t i = 0; i < n; ++i) {
                std::size_t j = 0;
                while (j < kept && !same_key(run[j].key, run[i].key)) ++j;
                if (j < kept) {
                    run[j].value = run[i].value;
                } else {
                    run[kept++] = run[i];
                }
            }
        } else {
            // One map serves all large objects, so entries from an earlier one must go first. Its
            // keys are views of text outside the members, so shifting members within the run does
            // not disturb them.
            index_.clear();
            for (std::size_t i = 0; i < n; ++i) {
                // A new key is recorded with the position it is about to take; for a present key
                // the map is unchanged and gives the earlier position.
                auto [slot, is_new] = index_.try_emplace(run[i].key, kept);
                if (is_new) {
                    run[kept++] = run[i];
                } else {
                    run[slot->second].value = run[i].value;
                }
            }
        }
        n = kept;
        CompactMember* out = nullptr;
        if (n > 0) {
            out = static_cast<CompactMember*>(doc_.allocate(n * sizeof(CompactMember)));
            std::uninitialized_copy(run, run + n, out);
        }
        members_.resize(start);
        return CompactValue(Kind::OBJECT, out, n);
    }

    CompactDocument& doc_;
    Reader reader_;
    std::string scratch_;
    Stack<Frame> frames_;
    Stack<CompactValue> values_;
    Stack<CompactMember> members_;
    std::unordered_map<std::string_view, std::size_t> index_;
};

// The caller must keep the input text alive as long as the document, since the tree holds views
// into it. Returning the document moves ownership of the blocks but not their contents, so the
// pointers inside the tree remain valid.
Result<CompactDocument> CompactDocument::parse(std::string_view text, const ParseOptions& options) {
    CompactDocument document;
    Builder builder(document, text, options);
    if (Result<void> r = builder.read(text, options.max_depth); !r) return std::unexpected(std::move(r.error()));
    return document;
}

// Writes without recursion: each stack entry is an open container with the index of its next
// child. A non-null current is a value still to be written; once written it is set to null and the
// innermost container decides what follows, either a closing bracket or the next child.
std::string to_string(const CompactValue& value) {
    struct Open {
        const CompactValue* value;
        std::size_t next;
    };
    std::string out;
    std::vector<Open> stack;
    const CompactValue* current = &value;
    for (;;) {
        if (current != nullptr) {
            switch (current->kind()) {
                case Kind::NIL: out += "null"; break;
                case Kind::BOOL: out += *current->as_bool() ? "true" : "false"; break;
                case Kind::NUMBER: out += *current->number_text(); break;
                case Kind::STRING: append_string(out, *current->as_string()); break;
                case Kind::ARRAY:
                    out += '[';
                    stack.push_back({current, 0});
                    break;
                case Kind::OBJECT:
                    out += '{';
                    stack.push_back({current, 0});
                    break;
            }
            current = nullptr;
        }
        if (stack.empty()) return out;
        Open& top = stack.back();
        if (const std::optional<CompactArray> array = top.value->as_array()) {
            if (top.next == array->size()) {
                out += ']';
                stack.pop_back();
                continue;
            }
            if (top.next > 0) out += ',';
            // The array object is only a temporary view, but the element lies in the arena, so its
            // address outlasts this pass of the loop. The index advances now, so the container
            // resumes at the following element.
            current = &(*array)[top.next++];
        } else {
            // Only arrays and objects are pushed, so whatever is not an array here must be an
            // object and the dereference holds.
            const CompactObject object = *top.value->as_object();
            if (top.next == object.size()) {
                out += '}';
                stack.pop_back();
                continue;
            }
            if (top.next > 0) out += ',';
            const CompactMember& member = object.begin()[top.next++];
            append_string(out, member.key);
            out += ':';
            current = &member.value;
        }
    }
}

}  // namespace morvik::json
