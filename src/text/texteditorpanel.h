#pragma once

#include "text/model/htmlhelpers.h"
#include "ui/panel.h"

#include <QColor>

class DocumentLoader;
class QAction;
class QCheckBox;
class QComboBox;
class QLineEdit;
class QMenu;
class QPrinter;
class QProgressBar;
class QRadioButton;
class QTextCharFormat;
class QTextDocument;
class QTextEdit;
class QToolButton;

// A small word processor: plain text and RTF files, character and paragraph formats, find and
// replace, inserts, printing, saves as TXT, RTF or HTML, and the HTML helpers beside it.
class TextEditorPanel final : public Panel {
    Q_OBJECT
public:
    explicit TextEditorPanel(Workbench& workbench, QWidget* parent = nullptr);
    ~TextEditorPanel() override;

    // Shows the panel and loads the file, which becomes the current text file once it has loaded; the
    // status line then shows its last change. A file that cannot be read keeps the document and the
    // current file and says why.
    void openFile(const QString& path);
    // Shows the panel and loads the file without making it current.
    void loadFile(const QString& path);
    QString currentFile() const { return currentFile_; }
    // The document's text, line breaks as "\n".
    QString plainText();
    bool isLoading() const;

    // Prints the document on a printer already set up (the print button asks the print dialog first).
    void printTo(QPrinter& printer);

    QTextEdit* editor();

    void chosen() override;
    void applyColors(const MainSettings& s) override;

Q_SIGNALS:
    // Hand-overs to the browser: an address for a new tab, a web search, the text shown as a page.
    void openInBrowserRequested(const QString& address);
    void webSearchRequested(const QString& text);
    void htmlPreviewRequested(const QString& html);
    void tagCloudRequested(const QString& text);
    // A load started by openFile or loadFile has ended; `ok` is false when the file could not be read.
    void loadFinished(const QString& path, bool ok);

protected:
    void build() override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void buildFormatBlock(QWidget* block);
    void buildFindBlock(QWidget* block);
    void buildHtmlBlock(QWidget* block);
    void buildContextMenu();
    void buildSpecialCharacters();

    void startLoad(const QString& path, bool makeCurrent);
    void showPreview(QTextDocument* preview);
    void finishLoad(const QString& path, QTextDocument* document);
    void failLoad(const QString& path, const QString& error);
    // While a preview shows, the editor is read-only and the tools wait: nothing may save a part.
    void setPreviewing(bool on);
    // Shows `document` in the editor and returns the one it showed before.
    QTextDocument* swapDocument(QTextDocument* document);
    void setStatusForCurrentFile();
    void applyEditorColors();
    void showCaret();
    void scrubTo(int x);

    // Format block
    void mergeFormat(const QTextCharFormat& format);
    void applyStyle(QToolButton* button);
    void setAlignment(Qt::Alignment alignment);
    void applyBullets();
    void showSelectionFormat();
    void chooseEditorColor();
    void newTextDocument();
    void makeTagCloud();
    void saveDocument();
    void saveHtml();
    bool writeFile(const QString& path, const QByteArray& bytes);
    QString askSaveName();

    // Find block
    void findNext();
    void replaceText();
    void replaceAll();
    void print();

    // Inserting and the context menu
    void insertLine(const QString& text);
    void replaceSelection(const QString& text);
    void showTextInfo();
    void openSelectionWithDesktop();

    // HTML block
    void wrapSelection(HtmlHelpers::Tag tag);
    void insertList();
    void newHtmlDocument();
    void colorTags(const QColor& normal, const QColor& tag, const QColor& quoted);
    void highlightChanged(bool on);

    QString currentFile_;
    QString statusPrefix_;
    // The status line as the caret indicator last set it.
    QString caretStatus_;
    QColor textColor_ = Qt::black;
    QColor backColor_ = Qt::white;
    QColor lastDialogColor_ = Qt::black;
    QString lastSaveName_;

    DocumentLoader* loader_;
    bool makeCurrentOnLoad_ = false;
    // The document shown before a load's preview, kept until the load has ended.
    QTextDocument* shownBeforeLoad_ = nullptr;
    QWidget* tools_ = nullptr;

    QTextEdit* editor_ = nullptr;
    QTextEdit* specialBox_ = nullptr;
    QMenu* contextMenu_ = nullptr;
    QAction* lockAction_ = nullptr;

    QToolButton* boldButton_ = nullptr;
    QToolButton* underlineButton_ = nullptr;
    QToolButton* italicButton_ = nullptr;
    QToolButton* strikeButton_ = nullptr;
    QToolButton* leftButton_ = nullptr;
    QToolButton* centerButton_ = nullptr;
    QToolButton* rightButton_ = nullptr;
    QToolButton* bulletsButton_ = nullptr;
    QComboBox* bulletStyle_ = nullptr;
    QCheckBox* wholeText_ = nullptr;
    QComboBox* fontBox_ = nullptr;
    QComboBox* sizeBox_ = nullptr;
    QComboBox* colorBox_ = nullptr;
    QRadioButton* rtfButton_ = nullptr;

    QLineEdit* findBox_ = nullptr;
    QLineEdit* replaceBox_ = nullptr;
    QCheckBox* matchCase_ = nullptr;
    QCheckBox* wholeWord_ = nullptr;
    QProgressBar* lineBar_ = nullptr;

    QComboBox* listType_ = nullptr;
    QCheckBox* highlight_ = nullptr;
    QToolButton* previewButton_ = nullptr;
};
