// The tag cloud of a 10 MB text against the shell's word count of the same file:
// tr -cs '[:alpha:]' '\n' | sort | uniq -c.
#include "text/model/tagcloud.h"

#include "../files/benchutil.h"

#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <cmath>

int main() {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("text.txt"));
    // Words drawn with a Zipf-like spread from a 20,000-word vocabulary, with some punctuation and digits.
    QRandomGenerator random(42);
    QByteArrayList vocabulary;
    for (int i = 0; i < 20000; ++i) {
        QByteArray word;
        const int length = 2 + int(random.bounded(9));
        for (int c = 0; c < length; ++c)
            word.append(char('a' + random.bounded(26)));
        if (i % 7 == 0)
            word[0] = char(word[0] - 32);
        vocabulary.append(word);
    }
    QByteArray text;
    text.reserve(10 << 20);
    while (text.size() < (10 << 20)) {
        const double u = random.generateDouble();
        text.append(vocabulary[int(std::pow(u, 3.0) * (vocabulary.size() - 1))]);
        const quint32 r = random.bounded(100);
        text.append(r < 8 ? ", " : r < 12 ? ".\n" : r < 13 ? " 1999 " : " ");
    }
    {
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly))
            return 1;
        file.write(text);
    }

    qsizetype words = 0;
    QString content;
    // Reading and decoding the file, as the shell's pipeline reads it too.
    const double withReading = bestOf(3, [&] {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            return;
        content = QString::fromUtf8(file.readAll());
        words = TagCloud::build(content, TagCloud::defaultExclusions(), false, 10)->size();
    });
    // The cloud of a text already in memory, as the editor and the browser hand it over.
    const double cloud = bestOf(
        3, [&] { words = TagCloud::build(content, TagCloud::defaultExclusions(), false, 10)->size(); });
    const double shell = bestOf(3, [&] {
        runQuiet(QStringLiteral("sh"),
                 {QStringLiteral("-c"),
                  QStringLiteral("tr -cs '[:alpha:]' '\\n' < '%1' | sort | uniq -c").arg(path)});
    });
    std::printf("tag cloud of %.1f MB (%lld distinct words): %.0f ms, %.0f ms with reading the file; "
                "tr | sort | uniq -c: %.0f ms; the cloud is %.1f x faster (%.1f x with reading)\n",
                double(text.size()) / (1 << 20), qlonglong(words), cloud, withReading, shell, shell / cloud,
                shell / withReading);
    return 0;
}
