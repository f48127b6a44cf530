#pragma once

#include <QByteArray>
#include <QXmlStreamReader>

#include <memory>

namespace xml {

// A stream reader over a settings document's bytes, set up as every reader of one is: the load
// guard's and the DOM's stop at the same error. Qt decodes what it has converters for; a legacy
// encoding it lacks is decoded by the system first (see SourceText::decodedBySystem).
std::unique_ptr<QXmlStreamReader> openReader(const QByteArray& bytes);

} // namespace xml
