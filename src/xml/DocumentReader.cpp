#include "DocumentReader.h"

#include "SourceText.h"

namespace xml {

std::unique_ptr<QXmlStreamReader> openReader(const QByteArray& bytes) {
    // Given text, the reader takes the encoding the declaration names as already applied.
    std::optional<QString> decoded = SourceText::decodedBySystem(bytes);
    auto reader = decoded ? std::make_unique<QXmlStreamReader>(*decoded)
                          : std::make_unique<QXmlStreamReader>(bytes);
    reader->setNamespaceProcessing(false);
    return reader;
}

} // namespace xml
