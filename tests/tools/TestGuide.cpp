// The guide the build lays out: each FAQ document is a PDF that a reader
// opens, its title is its own language's, every page carries text besides
// its page number, every chapter and every picture of its source is in it.
// Read back with poppler's tools, as Qt has no PDF reader.

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTest>

namespace {

// Reads one markup source from CROSS_GUIDE_SOURCES; a missing or unreadable file gives an empty
// string, which documentReadsBack fails on with the source's name.
QString guideSource(const QString& name)
{
    QFile file(QDir(QStringLiteral(CROSS_GUIDE_SOURCES)).filePath(name));
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

} // namespace

class TestGuide : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void documentReadsBack_data();
    void documentReadsBack();

private:
    // The program's output; a failed run fails the test.
    QString run(const QString& program, const QStringList& arguments);
    // Set by each run call and checked right after it, as run returns whatever output it got even
    // when the program failed.
    bool m_ran = false;
};

void TestGuide::initTestCase()
{
    // A missing tool skips the whole class instead of failing it.
    for (const char* tool : {"pdfinfo", "pdftotext", "pdfimages"}) {
        if (QStandardPaths::findExecutable(QLatin1String(tool)).isEmpty())
            QSKIP("poppler-utils is not installed (scripts/setup --test)");
    }
}

// Waits up to 60 s; the run counts only if the program exited normally with status 0, and
// otherwise its command line and error output are logged. Standard output is returned as UTF-8
// either way.
QString TestGuide::run(const QString& program, const QStringList& arguments)
{
    QProcess process;
    process.start(program, arguments);
    m_ran = process.waitForFinished(60000) && process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
    if (!m_ran)
        qWarning().noquote() << program << arguments.join(QLatin1Char(' ')) << process.readAllStandardError();
    return QString::fromUtf8(process.readAllStandardOutput());
}

// Each row pairs a markdown source with the PDF built from it; the Dutch document is FAQ_hol.pdf,
// not named after its source.
void TestGuide::documentReadsBack_data()
{
    QTest::addColumn<QString>("source");
    QTest::addColumn<QString>("document");
    QTest::newRow("French") << "fr.md"
                            << "FAQ_fr.pdf";
    QTest::newRow("English") << "en.md"
                             << "FAQ_en.pdf";
    QTest::newRow("Dutch") << "nl.md"
                           << "FAQ_hol.pdf";
    QTest::newRow("Italian") << "it.md"
                             << "FAQ_it.pdf";
}

void TestGuide::documentReadsBack()
{
    QFETCH(QString, source);
    QFETCH(QString, document);
    const QString markup = guideSource(source);
    QVERIFY2(!markup.isEmpty(), qPrintable(source));
    const QString path = QDir(QStringLiteral(CROSS_BIN_DIR)).filePath(QStringLiteral("FAQ/") + document);
    QVERIFY2(QFile::exists(path), qPrintable(path));

    const QString info = run(QStringLiteral("pdfinfo"), {path});
    QVERIFY2(m_ran, "pdfinfo cannot read the document");
    // The title is the first line with exactly one "#" and a space; it must equal pdfinfo's whole
    // Title line, so a title the build shortened or put in another language fails.
    const QString title =
        QRegularExpression(QStringLiteral("^# (.+)$"), QRegularExpression::MultilineOption).match(markup).captured(1);
    QVERIFY(info.contains(
        QRegularExpression(QStringLiteral("^Title:\\s+") + QRegularExpression::escape(title) + QStringLiteral("$"),
                           QRegularExpression::MultilineOption)));
    // With no "Pages:" line the count is 0, so the check below fails rather than looping over
    // nothing.
    const int pages = QRegularExpression(QStringLiteral("^Pages:\\s+(\\d+)$"), QRegularExpression::MultilineOption)
                          .match(info)
                          .captured(1)
                          .toInt();
    QVERIFY(pages > 1);

    // Every page: its number at the foot and text of the guide above it.
    for (int page = 1; page <= pages; ++page) {
        const QString number = QString::number(page);
        // With "-f" and "-l" both set to the same number, exactly one page is extracted; "-" sends
        // the text to standard output.
        QString text = run(QStringLiteral("pdftotext"),
                           {QStringLiteral("-f"), number, QStringLiteral("-l"), number, path, QStringLiteral("-")});
        QVERIFY(m_ran);
        // For page 3 of 12 the footer is "3 / 12".
        const QString footer = QStringLiteral("%1 / %2").arg(page).arg(pages);
        QVERIFY2(text.contains(footer), qPrintable(QStringLiteral("page %1 has no page number").arg(page)));
        // The footer and a running title are removed first, so a page holding only those fails the
        // test; what is left must hold more than 100 word characters.
        text.remove(footer).remove(title);
        QVERIFY2(text.count(QRegularExpression(QStringLiteral("\\w"))) > 100,
                 qPrintable(QStringLiteral("page %1 has almost no text: %2").arg(page).arg(text)));
    }

    // Every chapter and every picture of the source.
    const QString whole = run(QStringLiteral("pdftotext"), {path, QStringLiteral("-")}).simplified();
    QVERIFY(m_ran);
    // Headings of two or more "#"; both sides are simplified so line breaks and runs of spaces in
    // the extracted text do not split a chapter name.
    const QRegularExpression heading(QStringLiteral("^##+ (.+)$"), QRegularExpression::MultilineOption);
    for (auto it = heading.globalMatch(markup); it.hasNext();) {
        const QString chapter = it.next().captured(1).simplified();
        QVERIFY2(whole.contains(chapter), qPrintable(chapter));
    }
    // Pictures are counted as lines that begin with "![", so an image written inside a line of
    // text is not counted.
    const int pictures =
        int(markup.count(QRegularExpression(QStringLiteral("^!\\["), QRegularExpression::MultilineOption)));
    QVERIFY(pictures > 0);
    const QString images = run(QStringLiteral("pdfimages"), {QStringLiteral("-list"), path});
    QVERIFY(m_ran);
    // pdfimages -list prints a row per image with its page, number and type; only rows of type
    // "image" are counted, so masks of a picture do not add to the count.
    const int embedded = int(images.count(
        QRegularExpression(QStringLiteral("^\\s*\\d+\\s+\\d+\\s+image\\b"), QRegularExpression::MultilineOption)));
    QCOMPARE(embedded, pictures);
}

QTEST_GUILESS_MAIN(TestGuide)
#include "TestGuide.moc"
