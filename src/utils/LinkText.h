#pragma once

#include <QList>
#include <QString>
#include <QStringView>

namespace corvane {

// A piece of text from the catalogue: plain, or a web or mail address.
struct TextRun
{
    QString text; // as written
    QString link; // what opens: the address, or "mailto:" + an e-mail address; empty = plain
    bool isLink() const { return !link.isEmpty(); }
    bool operator==(const TextRun &) const = default;
};

// Splits text into plain runs and link runs (http, https, mailto and bare
// e-mail addresses). The runs' texts joined give the input back; a full stop
// or other closing punctuation after an address stays outside the link.
// Runs in one pass over the text.
QList<TextRun> splitLinks(QStringView text);

} // namespace corvane
