/*
 * Converts EncodableValue trees to the bytes of the standard encoding and back, each value being a
 * type byte and a payload that depends on it. Both directions recurse: writeValue and readValue
 * handle scalars, strings and typed lists directly and call themselves for list elements and for
 * map keys and values. The two must mirror each other in type byte, size, alignment and element
 * order, so a change to one needs the same change in the other. The depth that limits the
 * recursion starts at 0 in the two public functions.
 */
#include "engine/channel/standard_codec_serializer.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <span>
#include <string>
#include <type_traits>
#include <unordered_map>

#include "engine/channel/codec_error.h"
#include "engine/channel/utf8.h"

namespace tandiq::channel {

// Builds decoded maps without the linear key search of EncodableMap::set.
struct EncodableMapDecoding {
    static const EncodableValue& keyAt(const EncodableMap& map, std::size_t index) {
        return map.entries_[index].first;
    }
    static EncodableValue& valueAt(EncodableMap& map, std::size_t index) {
        return map.entries_[index].second;
    }
    // Does not look for an equal key, so the caller must have ruled one out; readValue does that
    // through its index of hashes.
    static void append(EncodableMap& map, EncodableValue key, EncodableValue value) {
        map.entries_.emplace_back(std::move(key), std::move(value));
    }
};

namespace {

// On a little-endian host an array of numbers already has the wire layout in memory, so typed
// lists are copied as one block. Other hosts convert element by element.
constexpr bool kLittleEndianHost = std::endian::native == std::endian::little;

// Writes the count, then the alignment, then the elements. The alignment has to follow the count,
// because the bytes of the count move the offset at which the elements begin; readTypedElements
// goes through the same order.
template <typename Element>
void writeTypedElements(ByteWriter& writer, const std::vector<Element>& elements) {
    writer.writeSize(elements.size());
    writer.writeAlignment(sizeof(Element));
    if constexpr (kLittleEndianHost) {
        const auto bytes = std::as_bytes(std::span(elements));
        writer.writeBytes(
            std::span(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()));
    } else {
        for (Element element : elements) {
            if constexpr (std::is_same_v<Element, std::int32_t>) {
                writer.writeInt32(element);
            } else if constexpr (std::is_same_v<Element, std::int64_t>) {
                writer.writeInt64(element);
            } else if constexpr (std::is_same_v<Element, float>) {
                writer.writeFloat32(element);
            } else {
                // Takes whatever the branches above did not, which is double today. A new element
                // type needs its own branch here and in readTypedElements.
                writer.writeFloat64(element);
            }
        }
    }
}

// The check mirrors the one in readValue, so a string that could not be decoded is never written.
// The size counts bytes, not characters: a single U+00E9 is written with size 2.
void writeString(ByteWriter& writer, const std::string& text) {
    if (!isValidUtf8(text)) {
        throw CodecError("Cannot encode a string that is not valid UTF-8");
    }
    writer.writeSize(text.size());
    writer.writeBytes(std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
}

// Writes one value; depth is the number of lists and maps around it. A throw can come after part
// of the value has been written, so the bytes written so far are of no use then.
void writeValue(ByteWriter& writer, const EncodableValue& value, std::size_t depth) {
    auto type = [&writer](StandardType standardType) {
        writer.writeByte(static_cast<std::uint8_t>(standardType));
    };
    // Gives the depth for the children of a list or map. With the limit of 256, containers at
    // depths 0 to 255 pass and one at depth 256 is refused even when empty, while a scalar at
    // depth 256 is still written because it never asks for a child depth.
    auto nested = [depth]() {
        if (depth >= kMaxNestingDepth) {
            throw CodecError("Cannot encode lists or maps nested more than " +
                             std::to_string(kMaxNestingDepth) + " deep");
        }
        return depth + 1;
    };
    // The visitor is instantiated once per alternative and the constexpr chain keeps only the
    // matching branch, so each branch may use operations that the other types lack.
    std::visit(
        [&](const auto& alternative) {
            using Alternative = std::decay_t<decltype(alternative)>;
            if constexpr (std::is_same_v<Alternative, std::monostate>) {
                type(StandardType::Null);
            } else if constexpr (std::is_same_v<Alternative, bool>) {
                // A bool has no payload; the type byte alone carries the value.
                type(alternative ? StandardType::True : StandardType::False);
            } else if constexpr (std::is_same_v<Alternative, std::int32_t>) {
                type(StandardType::Int32);
                writer.writeInt32(alternative);
            } else if constexpr (std::is_same_v<Alternative, std::int64_t>) {
                type(StandardType::Int64);
                writer.writeInt64(alternative);
            } else if constexpr (std::is_same_v<Alternative, double>) {
                type(StandardType::Float64);
                // The alignment comes after the type byte, which would otherwise push the number
                // off its 8-byte boundary. The reader does the same before it reads.
                writer.writeAlignment(8);
                writer.writeFloat64(alternative);
            } else if constexpr (std::is_same_v<Alternative, std::string>) {
                type(StandardType::String);
                writeString(writer, alternative);
            } else if constexpr (std::is_same_v<Alternative, std::vector<std::uint8_t>>) {
                type(StandardType::Uint8List);
                writer.writeSize(alternative.size());
                // Single bytes need neither alignment nor conversion of byte order, so this list
                // does not go through writeTypedElements.
                writer.writeBytes(alternative);
            } else if constexpr (std::is_same_v<Alternative, std::vector<std::int32_t>>) {
                type(StandardType::Int32List);
                writeTypedElements(writer, alternative);
            } else if constexpr (std::is_same_v<Alternative, std::vector<std::int64_t>>) {
                type(StandardType::Int64List);
                writeTypedElements(writer, alternative);
            } else if constexpr (std::is_same_v<Alternative, std::vector<double>>) {
                type(StandardType::Float64List);
                writeTypedElements(writer, alternative);
            } else if constexpr (std::is_same_v<Alternative, std::vector<float>>) {
                type(StandardType::Float32List);
                writeTypedElements(writer, alternative);
            } else if constexpr (std::is_same_v<Alternative, EncodableList>) {
                const std::size_t childDepth = nested();
                type(StandardType::List);
                writer.writeSize(alternative.size());
                for (const EncodableValue& element : alternative) {
                    writeValue(writer, element, childDepth);
                }
            } else {
                // This branch takes everything the others did not, so the assertion makes the
                // build fail when the variant gains an alternative that has no branch of its own.
                static_assert(std::is_same_v<Alternative, EncodableMap>);
                const std::size_t childDepth = nested();
                type(StandardType::Map);
                writer.writeSize(alternative.size());
                // Entries go out in the order of the map, key before value, with nothing between
                // them; readValue relies on this alternation.
                for (const auto& [key, entryValue] : alternative) {
                    writeValue(writer, key, childDepth);
                    writeValue(writer, entryValue, childDepth);
                }
            }
        },
        static_cast<const EncodableVariant&>(value));
}

// Reads `count` elements after checking that they fit in what is left, so a forged size never
// allocates more than the message itself holds.
template <typename Element>
std::vector<Element> readTypedElements(ByteReader& reader, const char* typeName) {
    const std::size_t count = reader.readSize();
    reader.readAlignment(sizeof(Element));
    // Dividing the bytes left avoids the overflow that count * sizeof(Element) could have, so the
    // product below is in range. With 20 bytes left, 20 / 8 allows two doubles and a count of 3 is
    // refused.
    if (count > reader.remaining() / sizeof(Element)) {
        throw CodecError("Message truncated: " + std::string(typeName) + " of " +
                         std::to_string(count) + " elements, " +
                         std::to_string(reader.remaining()) + " bytes left");
    }
    const auto bytes = reader.readBytes(count * sizeof(Element));
    std::vector<Element> elements(count);
    if constexpr (kLittleEndianHost) {
        // The data pointers of an empty vector or span may be null, and memcpy must not be given
        // null even for zero bytes.
        if (count != 0) {
            std::memcpy(elements.data(), bytes.data(), bytes.size());
        }
    } else {
        ByteReader elementReader(bytes);
        for (Element& element : elements) {
            if constexpr (std::is_same_v<Element, std::int32_t>) {
                element = elementReader.readInt32();
            } else if constexpr (std::is_same_v<Element, std::int64_t>) {
                element = elementReader.readInt64();
            } else if constexpr (std::is_same_v<Element, float>) {
                element = elementReader.readFloat32();
            } else {
                element = elementReader.readFloat64();
            }
        }
    }
    return elements;
}

// Reads one value and, for a list or map, everything inside it, with depth counted as in
// writeValue. Sizes come from the message, so each is checked against the bytes left before memory
// is reserved for it.
EncodableValue readValue(ByteReader& reader, std::size_t depth) {
    // Taken before the type byte is read, so that error messages give the offset where the value
    // starts.
    const std::size_t typeOffset = reader.position();
    const std::uint8_t typeByte = reader.readByte();
    // Applies the same limit as the writer, so whatever writeValue accepts is not refused here for
    // its depth, and a message cannot drive the recursion further.
    auto nested = [depth]() {
        if (depth >= kMaxNestingDepth) {
            throw CodecError("Malformed message: lists or maps nested more than " +
                             std::to_string(kMaxNestingDepth) + " deep");
        }
        return depth + 1;
    };
    // The byte may match no enumerator, as 5 does. There is no default case, so such a byte leaves
    // the switch and reaches the throw at the end, while every case returns or throws.
    switch (static_cast<StandardType>(typeByte)) {
        case StandardType::Null:
            return EncodableValue();
        case StandardType::True:
            return EncodableValue(true);
        case StandardType::False:
            return EncodableValue(false);
        case StandardType::Int32:
            return EncodableValue(reader.readInt32());
        case StandardType::Int64:
            return EncodableValue(reader.readInt64());
        case StandardType::Float64:
            reader.readAlignment(8);
            return EncodableValue(reader.readFloat64());
        case StandardType::String: {
            const std::size_t length = reader.readSize();
            const auto bytes = reader.readBytes(length);
            std::string text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
            if (!isValidUtf8(text)) {
                throw CodecError("Malformed message: the string at offset " +
                                 std::to_string(typeOffset) + " is not valid UTF-8");
            }
            return EncodableValue(std::move(text));
        }
        case StandardType::Uint8List: {
            const std::size_t length = reader.readSize();
            const auto bytes = reader.readBytes(length);
            return EncodableValue(std::vector<std::uint8_t>(bytes.begin(), bytes.end()));
        }
        case StandardType::Int32List:
            return EncodableValue(readTypedElements<std::int32_t>(reader, "an int32 list"));
        case StandardType::Int64List:
            return EncodableValue(readTypedElements<std::int64_t>(reader, "an int64 list"));
        case StandardType::Float64List:
            return EncodableValue(readTypedElements<double>(reader, "a float64 list"));
        case StandardType::Float32List:
            return EncodableValue(readTypedElements<float>(reader, "a float32 list"));
        case StandardType::List: {
            const std::size_t childDepth = nested();
            const std::size_t count = reader.readSize();
            // Every element takes at least one byte.
            if (count > reader.remaining()) {
                throw CodecError("Message truncated: a list of " + std::to_string(count) +
                                 " elements, " + std::to_string(reader.remaining()) +
                                 " bytes left");
            }
            EncodableList list;
            // The check above bounds this reservation to one element per byte left in the message.
            list.reserve(count);
            for (std::size_t i = 0; i < count; ++i) {
                list.push_back(readValue(reader, childDepth));
            }
            return EncodableValue(std::move(list));
        }
        case StandardType::Map: {
            const std::size_t childDepth = nested();
            const std::size_t count = reader.readSize();
            // Every entry takes at least two bytes.
            if (count > reader.remaining() / 2) {
                throw CodecError("Message truncated: a map of " + std::to_string(count) +
                                 " entries, " + std::to_string(reader.remaining()) + " bytes left");
            }
            EncodableMap map;
            map.reserve(count);
            // Positions of the keys by hash, so a large map decodes in linear time.
            std::unordered_multimap<std::size_t, std::size_t> positions;
            for (std::size_t i = 0; i < count; ++i) {
                // Key and value are read in separate statements because C++ does not fix the order
                // in which function arguments are evaluated. A key may be of any type, including a
                // list or map.
                EncodableValue key = readValue(reader, childDepth);
                EncodableValue value = readValue(reader, childDepth);
                // A repeated key keeps its first place and takes the later value.
                const std::size_t hash = hashEncodableValue(key);
                auto [first, last] = positions.equal_range(hash);
                // Equal hashes do not prove equal keys, so each candidate is compared in full. The
                // lookup in turn relies on equal keys having equal hashes; otherwise a repeated
                // key would become a second entry.
                auto same = std::find_if(first, last, [&](const auto& position) {
                    return EncodableMapDecoding::keyAt(map, position.second) == key;
                });
                if (same != last) {
                    // Entries a=1, b=2, a=3 decode to a=3, b=2.
                    EncodableMapDecoding::valueAt(map, same->second) = std::move(value);
                } else {
                    // The current size is the index the new entry is about to take, so it is
                    // recorded before the append. Recorded indexes stay right because entries are
                    // only added at the end.
                    positions.emplace(hash, map.size());
                    EncodableMapDecoding::append(map, std::move(key), std::move(value));
                }
            }
            return EncodableValue(std::move(map));
        }
    }
    throw CodecError("Malformed message: unknown type byte " + std::to_string(typeByte) +
                     " at offset " + std::to_string(typeOffset));
}

}  // namespace

// The depth starts afresh with each call, so when a caller writes several values into one message,
// the limit applies to each of them separately.
void writeStandardValue(ByteWriter& writer, const EncodableValue& value) {
    writeValue(writer, value, 0);
}

EncodableValue readStandardValue(ByteReader& reader) {
    return readValue(reader, 0);
}

}  // namespace tandiq::channel
