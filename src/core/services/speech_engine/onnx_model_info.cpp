/*
 * Walks the outer fields of an ONNX protocol-buffer file and collects its version, metadata and
 * real input names. readOnnxModelInfo() runs one ProtoReader over the whole file, a second over
 * the graph, and nameField() opens further ones over single entries. All of them share one QFile
 * but keep their own position, so nested reading does not disturb the outer reader. Each region
 * handed inwards has already been checked against the end of the region around it.
 */
#include "core/services/speech_engine/onnx_model_info.h"

#include <QFile>
#include <set>
#include <stdexcept>

namespace tandiq {

namespace {

// A protocol-buffer reader over a region of the file that skips large fields
// by seeking, so the weights are never read.
class ProtoReader {
public:
    // Covers [begin, end) of the file. The position never passes end_, which keeps end_ -
    // position_ from going negative in the length checks.
    ProtoReader(QFile& file, qint64 begin, qint64 end) : file_(file), position_(begin), end_(end) {}

    bool atEnd() const { return position_ >= end_; }

    // The next field's number and wire type.
    std::pair<quint64, int> tag() {
        // The low three bits are the wire type and the rest the field number: a key byte of 0x3A
        // is 58, so number 7 and wire type 2, the graph.
        const quint64 key = varint();
        const quint64 number = key >> 3;
        const int wireType = static_cast<int>(key & 7);
        if (number == 0) {
            fail("field number 0");
        }
        return {number, wireType};
    }

    // Seven bits per byte, lowest group first, with the top bit set while more follow: 0xAC 0x02
    // gives 44 + (2 << 7) = 300. After ten bytes without an end the number is refused, as 64 bits
    // are used up.
    quint64 varint() {
        quint64 value = 0;
        for (int shift = 0; shift < 64; shift += 7) {
            const unsigned char byte = readByte();
            value |= static_cast<quint64>(byte & 0x7f) << shift;
            if ((byte & 0x80) == 0) {
                return value;
            }
        }
        fail("overlong number");
    }

    // The region [begin, end) of a length-delimited field; the reader moves past it.
    std::pair<qint64, qint64> region() {
        const quint64 length = varint();
        // Compared as unsigned before any cast, since a huge length turned into qint64 could
        // become negative and move the reader backwards.
        if (length > static_cast<quint64>(end_ - position_)) {
            fail("field runs past its end");
        }
        const qint64 begin = position_;
        position_ += static_cast<qint64>(length);
        return {begin, position_};
    }

    // The 1 MiB limit (1 << 20) keeps a damaged length from causing a large allocation. region()
    // has already moved the position past the field, so the later seek does not affect where
    // reading goes on.
    QByteArray bytes() {
        const auto [begin, end] = region();
        if (end - begin > 1 << 20) {
            fail("text field too long");
        }
        file_.seek(begin);
        QByteArray data = file_.read(end - begin);
        if (data.size() != end - begin) {
            fail("file ends early");
        }
        return data;
    }

    // Must follow tag() directly, with the wire type it returned. Length-delimited fields are
    // stepped over by arithmetic alone, which is what keeps large tensors unread.
    void skip(int wireType) {
        switch (wireType) {
            case 0:
                varint();
                return;
            case 1:
                advance(8);
                return;
            case 2:
                region();
                return;
            case 5:
                advance(4);
                return;
            default:
                fail("unknown wire type");
        }
    }

    [[noreturn]] static void fail(const char* why) {
        throw std::runtime_error(std::string("not an ONNX model (") + why + ")");
    }

private:
    unsigned char readByte() {
        if (position_ >= end_) {
            fail("file ends early");
        }
        // The shared file may stand elsewhere after a skipped field or another reader's work, so
        // it is brought back to this reader's own position first.
        if (file_.pos() != position_) {
            file_.seek(position_);
        }
        char byte = 0;
        if (!file_.getChar(&byte)) {
            fail("file ends early");
        }
        ++position_;
        return static_cast<unsigned char>(byte);
    }

    void advance(qint64 count) {
        if (count > end_ - position_) {
            fail("field runs past its end");
        }
        position_ += count;
    }

    QFile& file_;
    qint64 position_;
    qint64 end_;
};

// ModelProto: ir_version 1, graph 7, opset_import 8, metadata_props 14.
// GraphProto: initializer 5, input 11. ValueInfoProto and TensorProto carry
// their name in fields 1 and 8; StringStringEntryProto has key 1, value 2.
constexpr quint64 kIrVersion = 1, kGraph = 7, kOpsetImport = 8, kMetadata = 14;
constexpr quint64 kInitializer = 5, kInput = 11;

// Returns the first length-delimited field with the wanted number, or an empty string when the
// region has none.
QString nameField(QFile& file, std::pair<qint64, qint64> region, quint64 field) {
    ProtoReader reader(file, region.first, region.second);
    while (!reader.atEnd()) {
        const auto [number, wireType] = reader.tag();
        if (number == field && wireType == 2) {
            return QString::fromUtf8(reader.bytes());
        }
        reader.skip(wireType);
    }
    return {};
}

}  // namespace

OnnxModelInfo readOnnxModelInfo(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        throw std::runtime_error("cannot be read: " + file.errorString().toStdString());
    }
    OnnxModelInfo info;
    bool hasGraph = false;
    bool hasOpset = false;
    QStringList inputs;
    std::set<QString> weights;
    ProtoReader model(file, 0, file.size());
    while (!model.atEnd()) {
        const auto [number, wireType] = model.tag();
        if (number == kIrVersion && wireType == 0) {
            info.irVersion = static_cast<qint64>(model.varint());
        } else if (number == kGraph && wireType == 2) {
            hasGraph = true;
            // Moves the outer reader past the graph at once; the inner reader then works through
            // the same bytes by itself.
            const auto graph = model.region();
            ProtoReader reader(file, graph.first, graph.second);
            while (!reader.atEnd()) {
                const auto [field, type] = reader.tag();
                if (field == kInput && type == 2) {
                    inputs << nameField(file, reader.region(), 1);
                } else if (field == kInitializer && type == 2) {
                    weights.insert(nameField(file, reader.region(), 8));
                } else {
                    reader.skip(type);
                }
            }
        } else if (number == kOpsetImport && wireType == 2) {
            hasOpset = true;
            model.skip(wireType);
        } else if (number == kMetadata && wireType == 2) {
            // The entry's region is scanned twice, for the key and then the value, so their order
            // in the file does not matter. A repeated key keeps the last value.
            const auto entry = model.region();
            const QString key = nameField(file, entry, 1);
            info.metadata[key] = nameField(file, entry, 2);
        } else {
            model.skip(wireType);
        }
    }
    // A version field that never came leaves irVersion at 0 and fails here too, as does an empty
    // file.
    if (info.irVersion < 3 || info.irVersion > 20 || !hasGraph || !hasOpset) {
        ProtoReader::fail("no model version, graph or operator set");
    }
    // Done after the whole file is read because an initializer may come after the input of the
    // same name. With inputs {x, w} and an initializer w, only x is kept.
    for (const QString& input : inputs) {
        if (weights.count(input) == 0) {
            info.inputs << input;
        }
    }
    return info;
}

}  // namespace tandiq
