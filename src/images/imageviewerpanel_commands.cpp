// The viewer's commands: filters, rotation, colour correction, saving, stepping, slide show, tools.
#include "core/localpath.h"
#include "images/imageviewerpanel.h"
#include "images/model/imagefilters.h"
#include "images/model/picturesaver.h"
#include "images/pictureprinter.h"
#include "images/pictureview.h"
#include "images/viewerbars.h"
#include "images/viewerpopups.h"
#include "ui/dialogs.h"
#include "ui/filecursor.h"
#include "ui/savefiledialog.h"
#include "ui/workbench.h"

#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QLocale>
#include <QPrintDialog>
#include <QPrinter>
#include <QRandomGenerator>
#include <QScopedValueRollback>
#include <QTimer>
#include <QToolButton>

namespace {

// Wraps text in double quotes for messages, so abc becomes "abc".
QString quoted(const QString& text) {
    return QLatin1Char('"') + text + QLatin1Char('"');
}

} // namespace

// Colour correction is closed first, so that a later slider move cannot bring back the reference
// copy over this edit. fullPicture() brings in the full-resolution picture; a null result means
// there is nothing to filter. The filter then works on the image taken from the document, and the
// result becomes the edited picture.
void ImageViewerPanel::negative() {
    ensureBuilt();
    closeColorCorrection();
    if (document_->fullPicture().isNull())
        return;
    document_->setEdited(ImageFilters::negative(document_->takeImage()));
}

// Follows the same steps as negative(): close colour correction, ask for the full picture, then
// filter the image taken from the document.
void ImageViewerPanel::grayscale() {
    ensureBuilt();
    closeColorCorrection();
    if (document_->fullPicture().isNull())
        return;
    document_->setEdited(ImageFilters::grayscale(document_->takeImage()));
}

void ImageViewerPanel::reverse() {
    ensureBuilt();
    closeColorCorrection();
    const QImage& current = document_->fullPicture();
    // Only plain 24-bit pictures can be mirrored; others stay as they are, as the command always did.
    if (current.isNull() || !ImageFilters::isTrueColor24(current))
        return;
    document_->setEdited(ImageFilters::reverse(document_->takeImage()));
}

// Offers 45 degrees. Cancel, blank input or text that is not a number leaves the picture alone.
// The number is read in the user's locale, so "22,5" means 22.5 where a comma is the decimal mark.
void ImageViewerPanel::rotateAsked() {
    ensureBuilt();
    closeColorCorrection();
    QString text = QStringLiteral("45");
    if (!Dialogs::input(this, QStringLiteral("Rotating image"), QStringLiteral("Set angle:"), text))
        return;
    if (text.trimmed().isEmpty())
        return;
    bool ok = false;
    const double degrees = QLocale().toDouble(text.trimmed(), &ok);
    if (!ok)
        return;
    // Uncovered corners take the view's background. The frame is then resized to the rotated
    // picture and the mode switches to actual size.
    rotateBy(degrees, view_->background());
    view_->setFrame(QRect(view_->frame().topLeft(), view_->pictureSize()));
    actualSize();
}

// Unlike the filters above, the rotation reads the current picture instead of taking it from the
// document.
void ImageViewerPanel::rotateBy(double degrees, const QColor& background) {
    ensureBuilt();
    closeColorCorrection();
    const QImage& current = document_->fullPicture();
    if (current.isNull())
        return;
    document_->setEdited(ImageFilters::rotate(current, background, degrees));
}

// The frame first takes the rotated picture's size; the zoom mode in force is then applied again.
// With no mode, the frame stays at the picture size.
void ImageViewerPanel::afterRotation() {
    view_->setFrame(QRect(view_->frame().topLeft(), view_->pictureSize()));
    if (zoomMode_ == ZoomMode::BestRatio)
        bestRatio();
    else if (zoomMode_ == ZoomMode::ActualSize)
        actualSize();
    else if (zoomMode_ == ZoomMode::FitToWindow)
        fitToWindow();
}

void ImageViewerPanel::blur() {
    ensureBuilt();
    // A reference copy of the picture before the blur would bring the old size back on the next slider move.
    closeColorCorrection();
    const QImage& current = document_->fullPicture();
    if (current.isNull())
        return;
    document_->setEdited(ImageFilters::blur(current));
}

// Runs after the entry has flipped. Ticking with no picture unticks it again and does nothing
// else. Unticking hides the panel and drops the reference copy.
void ImageViewerPanel::toggleColorCorrection() {
    ensureBuilt();
    if (colorCorrectionAction_->isChecked()) {
        const QImage& current = document_->fullPicture();
        if (current.isNull()) {
            colorCorrectionAction_->setChecked(false);
            return;
        }
        // The reference and the picture are separate buffers: the sliders rewrite the picture in place.
        reference_ = ImageFilters::toWorking(current).copy();
        document_->setPixels(reference_.copy());
        colorPanel_->show();
        colorPanel_->raise();
        layoutChildren();
    } else {
        colorPanel_->hide();
        reference_ = QImage();
    }
}

// Returns at once when correction is neither ticked nor holding a reference. Each edit calls this,
// so a reference copy never outlives the picture it was made from.
void ImageViewerPanel::closeColorCorrection() {
    if (!colorCorrectionAction_->isChecked() && reference_.isNull())
        return;
    colorCorrectionAction_->setChecked(false);
    colorPanel_->hide();
    reference_ = QImage();
}

// Without a reference copy the panel is closed and slider moves are ignored. Each move passes
// reference_ together with the taken picture, so it starts again from the copy made when the panel
// opened.
void ImageViewerPanel::applyColorCorrection(int red, int green, int blue) {
    ensureBuilt();
    if (reference_.isNull())
        return;
    document_->setEdited(ImageFilters::colorCorrected(reference_, red, green, blue, document_->takeImage()));
}

// kindNumber selects the saver kind and indexes the caption and filter tables, so it must be 0, 1
// or 2.
void ImageViewerPanel::saveAs(int kindNumber) {
    ensureBuilt();
    const auto kind = static_cast<PictureSaver::Kind>(kindNumber);
    const QImage current = document_->fullPicture();
    if (current.isNull()) {
        Dialogs::information(this, QStringLiteral("There is no picture to save."));
        return;
    }
    // Only JPG asks for a quality. Text accepted in the dialog that is not a whole number cancels
    // the save with an error message.
    int quality = PictureSaver::kDefaultJpegQuality;
    if (kind == PictureSaver::Kind::Jpg) {
        QString text = QString::number(quality);
        // Cancel keeps the default quality and still saves.
        if (Dialogs::input(this, QStringLiteral("Saving image"),
                           QStringLiteral("Set image quality (1 to 100):"), text) &&
            !PictureSaver::parseQuality(text, quality)) {
            Dialogs::error(
                this,
                QStringLiteral("%1 is not a whole number. The picture was not saved.").arg(quoted(text)));
            return;
        }
    }
    // The order is PNG, JPG, BMP, matching the numbers the menu passes in.
    static const char* const captions[3] = {"Save as PNG", "Save as JPG", "Save as BMP"};
    static const char* const filters[3] = {"PNG pictures (*.png);;All files (*)",
                                           "JPEG pictures (*.jpg *.jpeg);;All files (*)",
                                           "BMP pictures (*.bmp);;All files (*)"};
    // The last name saved to comes first. Otherwise the current file's folder and its name without
    // the last suffix are offered, so /pics/a.b.png suggests /pics/a.b.
    QString suggestion = lastSaveName_;
    const QString file = currentFile();
    if (suggestion.isEmpty() && !file.isEmpty())
        suggestion = QFileInfo(file).absolutePath() + QLatin1Char('/') + QFileInfo(file).completeBaseName();
    const QString chosen = SaveFileDialog::saveFileName(this, QLatin1String(captions[kindNumber]), suggestion,
                                                        QLatin1String(filters[kindNumber]));
    if (chosen.isEmpty())
        return;
    // targetName() may extend the chosen name to suit the kind, so the file written can differ
    // from the one the dialog checked.
    const QString target = PictureSaver::targetName(chosen, kind);
    // The dialog asked about the name chosen; a name we extended gets its own question.
    if (target != chosen && QFileInfo::exists(target) &&
        !Dialogs::confirm(
            this, QStringLiteral("%1 already exists. Replace it?").arg(QDir::toNativeSeparators(target))))
        return;
    // The name is kept before saving, so the next save suggests it even if this save fails.
    lastSaveName_ = target;
    const QString failure = PictureSaver::save(current, target, kind, quality);
    if (!failure.isEmpty())
        Dialogs::error(this, QStringLiteral("Could not save %1: %2.\nNo file was changed.")
                                 .arg(QDir::toNativeSeparators(target), failure));
}

// Without a current file nothing happens. The print job is named after the file, and it prints
// only when the dialog is accepted.
void ImageViewerPanel::print() {
    if (currentFile().isEmpty())
        return;
    QPrinter printer(QPrinter::HighResolution);
    printer.setDocName(QFileInfo(currentFile()).fileName());
    QPrintDialog dialog(&printer, this);
    if (dialog.exec() == QDialog::Accepted)
        printOn(printer);
}

void ImageViewerPanel::printOn(QPrinter& printer) {
    const QString file = currentFile();
    if (file.isEmpty())
        return;
    const QString failure = PicturePrinter::printFile(file, printer);
    if (!failure.isEmpty())
        Dialogs::error(this, QStringLiteral("Could not print %1: %2.")
                                 .arg(QDir::toNativeSeparators(LocalPath::shown(file)), failure));
}

// Without a file list nothing moves. The stepper is built over the list's count and current row;
// `how` returns the row to show, or a negative number when there is none.
void ImageViewerPanel::step(const std::function<int(FolderStepper&)>& how) {
    if (!files_)
        return;
    FolderStepper stepper(files_->count(), files_->current(), [this](int row) { return files_->path(row); });
    const int found = how(stepper);
    // The file list's cursor follows, so its file operations act on the picture shown.
    if (stepper.current() != files_->current() && stepper.current() >= 0) {
        // movingCursor_ stays true only while the cursor moves, so showPicture() ignores the entry
        // the file list reports back; it is reset when this block ends.
        const QScopedValueRollback moving(movingCursor_, true);
        files_->setCurrent(stepper.current());
    }
    // The picture is loaded once, here, for the row found.
    if (found >= 0)
        showPicture(files_->path(found));
}

void ImageViewerPanel::nextImage() {
    ensureBuilt();
    step([](FolderStepper& s) { return s.next(); });
}

void ImageViewerPanel::previousImage() {
    ensureBuilt();
    step([](FolderStepper& s) { return s.previous(); });
}

// bounded() excludes its upper end, so high + 1 makes the range inclusive: low 0 and high 9 give
// any row from 0 to 9.
void ImageViewerPanel::randomImage() {
    ensureBuilt();
    step([](FolderStepper& s) {
        return s.random(
            [](int low, int high) { return int(QRandomGenerator::global()->bounded(low, high + 1)); });
    });
}

// Picking the running mode again stops the show. Any other mode asks for an interval. sync() sets
// the menu entries and the bar button from slideMode_ on every path, undoing the tick the click
// itself caused when the user cancels.
void ImageViewerPanel::slideShow(SlideMode mode) {
    ensureBuilt();
    const auto sync = [this] {
        slideRandomAction_->setChecked(slideMode_ == SlideMode::Random);
        slideNextAction_->setChecked(slideMode_ == SlideMode::Next);
        bar_->slideShow->setChecked(slideMode_ != SlideMode::None);
    };
    if (slideMode_ == mode) {
        slideMode_ = SlideMode::None;
        slideTimer_->stop();
        sync();
        return;
    }
    QString text = intervalText_;
    const QString caption =
        mode == SlideMode::Random ? QStringLiteral("Random Slide Show") : QStringLiteral("Slide Show");
    // On cancel or bad input the running mode and its timer carry on unchanged.
    if (!Dialogs::input(this, caption, QStringLiteral("Enter interval: "), text)) {
        sync();
        return;
    }
    bool ok = false;
    // The interval is in milliseconds and must be 1 or more; for example, 3000 steps every three
    // seconds.
    const int interval = text.trimmed().toInt(&ok);
    if (!ok || interval < 1) {
        Dialogs::error(
            this,
            QStringLiteral("%1 is not a valid interval: type a whole number of milliseconds, 1 or more.")
                .arg(quoted(text)));
        sync();
        return;
    }
    // Only a valid interval is remembered and offered next time.
    intervalText_ = text;
    slideMode_ = mode;
    // start() on a running timer restarts it with the new interval.
    slideTimer_->start(interval);
    sync();
}

void ImageViewerPanel::slideTick() {
    if (slideMode_ == SlideMode::Random)
        randomImage();
    else if (slideMode_ == SlideMode::Next)
        nextImage();
}

// When more than one button is checked, cut wins over draw and draw wins over text. Any tool first
// brings in the full picture, so the tool works on the whole picture and not on a screen copy.
void ImageViewerPanel::applyTool() {
    PictureView::Tool tool = PictureView::Tool::None;
    if (bar_->cut->isChecked())
        tool = PictureView::Tool::Cut;
    else if (bar_->draw->isChecked())
        tool = PictureView::Tool::Draw;
    else if (bar_->text->isChecked())
        tool = PictureView::Tool::Text;
    if (tool != PictureView::Tool::None)
        document_->fullPicture();
    view_->setPen(penColor_, penSize_);
    view_->setTool(tool);
}

// The last text is offered again. Cancel places nothing and keeps the previous text.
void ImageViewerPanel::putTextAt(QPointF picturePoint) {
    QString text = lastText_;
    if (!Dialogs::input(this, QStringLiteral("Text"), QStringLiteral("Text is:"), text))
        return;
    lastText_ = text;
    view_->putText(picturePoint, text);
}

void ImageViewerPanel::choosePenColor() {
    QColor color = penColor_;
    if (!Dialogs::chooseColor(this, color))
        return;
    penColor_ = color;
    view_->setPen(penColor_, penSize_);
}

// Sizes from 1 to 500 are accepted. Anything else shows an error and puts the old size back in the
// box: typing 0 brings back 10 when the size was 10.
void ImageViewerPanel::setPenSizeText(const QString& text) {
    // Enter in the box reports both an activation and the end of editing: one is enough.
    if (text.trimmed() == QString::number(penSize_))
        return;
    bool ok = false;
    const int size = text.trimmed().toInt(&ok);
    if (!ok || size < 1 || size > 500) {
        Dialogs::error(this, QStringLiteral("%1 is not a valid pen size.").arg(quoted(text)));
        bar_->penSize->setCurrentText(QString::number(penSize_));
        return;
    }
    penSize_ = size;
    view_->setPen(penColor_, penSize_);
}
