#pragma once

#include "Element.h"

#include <QObject>
#include <QString>

#include <memory>

namespace xml {

// An XML document that its owner keeps in memory: created empty and not active, then either
// loaded from a file or made active as an empty document to which elements are added. It is
// never written back.
class XmlDocument : public QObject {
    Q_OBJECT
public:
    explicit XmlDocument(QObject* owner = nullptr);

    bool isActive() const { return active_; }

    // The file the document was last loaded from, or was asked to be.
    const QString& fileName() const { return fileName_; }

    // The document element, for reading; null while the document has none.
    const Element* documentElement() const { return root_.get(); }
    bool hasChildNodes() const { return root_ != nullptr; }
    // The document written as XML on one line; empty while it has no document element.
    QString toString() const;

    // Reads and parses the file, which becomes the document's file name. Throws ParseError when it
    // cannot be read, is not well-formed or goes beyond LoadGuard's limits; the document is then
    // not active and empty.
    void loadFromFile(const QString& fileName);

    // Makes the document active with no content.
    void activate();

    // Adds the document element. Throws std::logic_error when the document is not active or
    // already has one.
    Element& appendDocumentElement(const QString& tagName);

private:
    std::unique_ptr<Element> root_;
    QString fileName_;
    bool active_ = false;
};

} // namespace xml
