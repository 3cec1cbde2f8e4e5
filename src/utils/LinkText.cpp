#include "utils/LinkText.h"

namespace corvane {

namespace {

bool isAsciiAlnum(QChar c)
{
    const char16_t u = c.unicode();
    return (u >= u'0' && u <= u'9') || (u >= u'a' && u <= u'z') || (u >= u'A' && u <= u'Z');
}

bool isLocalChar(QChar c)
{
    return isAsciiAlnum(c) || c == u'.' || c == u'_' || c == u'%' || c == u'+' || c == u'-';
}

bool isDomainChar(QChar c)
{
    return isAsciiAlnum(c) || c == u'-' || c == u'.';
}

// What never belongs to an address: blanks, control characters, and the
// characters markup puts around one.
bool endsAddress(QChar c)
{
    return c.isSpace() || c.category() == QChar::Other_Control || c == u'<' || c == u'>' ||
           c == u'"' || c == u'`';
}

// Punctuation that closes the sentence rather than the address.
bool isTrailingPunctuation(QChar c)
{
    return c == u'.' || c == u',' || c == u';' || c == u':' || c == u'!' || c == u'?' || c == u'\'';
}

// Length of a scheme we link ("http://", "https://", "mailto:") at `at`, or 0.
qsizetype schemeAt(QStringView text, qsizetype at)
{
    for (QStringView scheme :
         {QStringView(u"https://"), QStringView(u"http://"), QStringView(u"mailto:")}) {
        if (text.size() - at >= scheme.size() &&
            text.sliced(at, scheme.size()).compare(scheme, Qt::CaseInsensitive) == 0)
            return scheme.size();
    }
    return 0;
}

// End of an address whose scheme ends at `from`: up to the first character that
// cannot be part of one, less closing punctuation and unbalanced brackets.
qsizetype addressEnd(QStringView text, qsizetype from)
{
    qsizetype end = from;
    qsizetype round = 0;  // "(" minus ")"
    qsizetype square = 0; // "[" minus "]"
    while (end < text.size() && !endsAddress(text[end])) {
        const QChar c = text[end];
        round += c == u'(' ? 1 : c == u')' ? -1 : 0;
        square += c == u'[' ? 1 : c == u']' ? -1 : 0;
        ++end;
    }
    while (end > from) {
        const QChar c = text[end - 1];
        if (isTrailingPunctuation(c)) {
            --end;
        } else if (c == u')' && round < 0) {
            ++round;
            --end;
        } else if (c == u']' && square < 0) {
            ++square;
            --end;
        } else {
            break;
        }
    }
    return end;
}

// A domain of at least two labels, none empty or edged with a hyphen, the last
// one letters only.
bool isMailDomain(QStringView domain)
{
    qsizetype labels = 0;
    qsizetype start = 0;
    while (start <= domain.size()) {
        qsizetype dot = domain.indexOf(u'.', start);
        if (dot < 0)
            dot = domain.size();
        const QStringView label = domain.sliced(start, dot - start);
        if (label.isEmpty() || label.front() == u'-' || label.back() == u'-')
            return false;
        ++labels;
        if (dot == domain.size()) {
            if (label.size() < 2)
                return false;
            for (QChar c : label) {
                if (!c.isLetter())
                    return false;
            }
        }
        start = dot + 1;
    }
    return labels >= 2;
}

} // namespace

QList<TextRun> splitLinks(QStringView text)
{
    QList<TextRun> runs;
    qsizetype plainStart = 0;
    const auto addLink = [&](qsizetype start, qsizetype end, QString link) {
        if (start > plainStart)
            runs.append({text.sliced(plainStart, start - plainStart).toString(), {}});
        runs.append({text.sliced(start, end - start).toString(), std::move(link)});
        plainStart = end;
    };

    qsizetype i = 0;
    while (i < text.size()) {
        const bool wordStart = i == 0 || !text[i - 1].isLetterOrNumber();
        if (const qsizetype scheme = wordStart ? schemeAt(text, i) : 0) {
            // Something address-like must follow, or it is just the word.
            const qsizetype from = i + scheme;
            if (from < text.size() && text[from].isLetterOrNumber()) {
                const qsizetype end = addressEnd(text, from);
                addLink(i, end, text.sliced(i, end - i).toString());
                i = end;
                continue;
            }
        }
        if (text[i] == u'@') {
            qsizetype start = i;
            while (start > plainStart && isLocalChar(text[start - 1]))
                --start;
            while (start < i && text[start] == u'.')
                ++start;
            qsizetype end = i + 1;
            while (end < text.size() && isDomainChar(text[end]))
                ++end;
            while (end > i + 1 && text[end - 1] == u'.')
                --end;
            if (start < i && end > i + 1 && isMailDomain(text.sliced(i + 1, end - i - 1))) {
                addLink(start, end,
                        QStringLiteral("mailto:") + text.sliced(start, end - start).toString());
                i = end;
                continue;
            }
        }
        ++i;
    }
    if (plainStart < text.size())
        runs.append({text.sliced(plainStart).toString(), {}});
    return runs;
}

} // namespace corvane
