#include "XmlDocument.h"

#include "DocumentReader.h"
#include "LoadGuard.h"
#include "ParseError.h"
#include "SourceText.h"

#include <QFile>
#include <QFileInfo>
#include <QXmlStreamReader>

#include <memory>
#include <stdexcept>
#include <vector>

namespace xml {

namespace {

[[noreturn]] void cannotRead(const QString& reason) {
    throw ParseError(reason, 0, QString());
}

QByteArray readFile(const QString& fileName) {
    const QFileInfo info(fileName);
    if (!info.exists())
        cannotRead(QStringLiteral("The file does not exist."));
    if (info.isDir())
        cannotRead(QStringLiteral("The file is a directory."));
    // Opening a pipe would wait for a writer, and a device may never end: only regular files are
    // read.
    if (!info.isFile())
        cannotRead(QStringLiteral("The file is not a regular file."));
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        cannotRead(file.errorString());
    // One byte beyond the limit is enough to know that the file is over it.
    QByteArray bytes = file.read(LoadGuard::maxFileBytes + 1);
    if (file.error() != QFileDevice::NoError)
        cannotRead(file.errorString());
    return bytes;
}

// Elements, their attributes and their text; an entity the document does not define itself is
// left out, never fetched.
std::unique_ptr<Element> parse(const QByteArray& bytes) {
    LoadGuard::check(bytes);
    const std::unique_ptr<QXmlStreamReader> reader = openReader(bytes);
    std::unique_ptr<Element> root;
    std::vector<Element*> open;
    while (!reader->atEnd()) {
        switch (reader->readNext()) {
        case QXmlStreamReader::StartElement: {
            Element* element = nullptr;
            if (open.empty()) {
                root = std::make_unique<Element>(reader->qualifiedName().toString());
                element = root.get();
            } else {
                element = &open.back()->appendElement(reader->qualifiedName().toString());
            }
            for (const QXmlStreamAttribute& a : reader->attributes())
                element->addAttribute(a.qualifiedName().toString(), a.value().toString());
            open.push_back(element);
            break;
        }
        case QXmlStreamReader::EndElement:
            open.pop_back();
            break;
        case QXmlStreamReader::Characters:
            if (!open.empty() && (reader->isCDATA() || !reader->isWhitespace()))
                open.back()->appendText(reader->text().toString());
            break;
        default:
            break;
        }
    }
    if (reader->hasError()) {
        const qint64 line = reader->lineNumber();
        throw ParseError(reader->errorString(), line, SourceText(bytes).line(line));
    }
    return root;
}

} // namespace

XmlDocument::XmlDocument(QObject* owner)
    : QObject(owner) {}

void XmlDocument::loadFromFile(const QString& fileName) {
    fileName_ = fileName;
    active_ = false;
    root_.reset();
    // Parsed apart and taken over only when complete.
    root_ = parse(readFile(fileName));
    active_ = true;
}

void XmlDocument::activate() {
    root_.reset();
    active_ = true;
}

QString XmlDocument::toString() const {
    return root_ ? root_->toString() : QString();
}

Element& XmlDocument::appendDocumentElement(const QString& tagName) {
    if (!active_)
        throw std::logic_error("The XML document is not active");
    if (root_)
        throw std::logic_error("The XML document already has a document element");
    root_ = std::make_unique<Element>(tagName);
    return *root_;
}

} // namespace xml
