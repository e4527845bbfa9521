#pragma once

#include <QString>
#include <QStringList>
#include <map>

namespace tandiq {

// What a quick read of an ONNX file's outer structure tells: enough to see
// whether it is an ONNX model at all and which inputs and metadata it has,
// without loading its weights.
struct OnnxModelInfo {
    qint64 irVersion = 0;
    QStringList inputs;  // the graph's inputs that are not weights, in order
    std::map<QString, QString> metadata;
};

// Reads the model's header; throws std::runtime_error with the reason when
// the file cannot be read or is not a well-formed ONNX model.
OnnxModelInfo readOnnxModelInfo(const QString& path);

}  // namespace tandiq
