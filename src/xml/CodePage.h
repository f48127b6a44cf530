#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

namespace xml {

// The bytes decoded by the system's own converter for a legacy encoding named as in an XML
// declaration ("windows-1251", "koi8-r", "cp866" …). Qt knows such encodings only through ICU,
// which Qt for Windows is built without; Windows converts them itself. Nothing where the system
// has no converter for the name, and nothing on other systems, where Qt's own converters serve.
std::optional<QString> decodeWithCodePage(const QByteArray& bytes, const QString& encoding);

} // namespace xml
