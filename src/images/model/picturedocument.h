#pragma once

#include "images/model/pictureloader.h"
#include "images/model/viewerpicture.h"

#include <QFuture>
#include <QObject>
#include <QSize>
#include <QString>

#include <functional>

class QMovie;
class QPainter;
class QThreadPool;

// One picture as the viewer windows show it, and how far its loading has come. A window asks for a
// file and then only shows what the document holds: a copy decoded at screen size at once, the picture
// at its own size when a background decode brings it, or the frames of an animation. Each request gets
// its own generation; a background result is taken only while its request is still the latest.
//
// The picture held changes only when a request succeeds: while a large picture opens in the background,
// and after a request failed, the previous picture stays.
class PictureDocument final : public QObject {
    Q_OBJECT
public:
    enum class State {
        Empty,    // nothing asked for yet
        Probed,   // the file's header is read; the picture is decoded in the background
        Preview,  // a copy at screen size stands for the picture in its file
        Full,     // the picture at its own size, perhaps edited
        Animated, // an animation plays; each frame replaces the picture
        Failed,   // the latest request failed; the previous picture stays
    };
    Q_ENUM(State)
    // What the window shows the picture at: a screen-size copy is enough, or it wants the picture's
    // own size after a quick first copy.
    enum class Need { ScreenSize, OwnSize };

    // Pictures above this many pixels that cannot be decoded small are opened in the background.
    static constexpr qint64 kOpenInBackground = 40'000'000;

    // The latest request: its file, the picture's size found by the probe, and why it failed.
    struct Request {
        QString path;
        QSize size;
        QString error;
    };

    explicit PictureDocument(QObject* parent = nullptr);
    ~PictureDocument() override;

    // The threads that decode pictures in the background. They are apart from the program's other
    // background work, so an edit waiting for a decode never waits behind a folder scan.
    static QThreadPool& decodePool();

    // Opens `path` for a window showing it in `area`. A picture fitting the area, or a JPEG that can
    // be decoded at the area's size, is held before this returns; a huge one is opened in the
    // background (Probed) and arrives with opened().
    void open(const QString& path, QSize area, Need need);
    // Holds a picture that has no file (a snip of the screen); it counts as an edit.
    void showImage(QImage image);

    State state() const { return state_; }
    const Request& request() const { return request_; }
    int generation() const { return generation_; }

    // The file of the picture held; empty for none or a picture without file.
    QString path() const { return path_; }
    const ViewerPicture& picture() const { return picture_; }
    // The picture's own size, also while a screen copy of it is held.
    QSize size() const { return picture_.size(); }
    // Its size in the file, before any edit.
    QSize fileSize() const { return fileSize_; }
    bool isAnimated() const { return movie_ != nullptr; }

    // The picture at its own size with every edit, as an edit or a save needs it: waits for a background
    // decode of it, decodes the file again when only a screen copy is held, and stops an animation at
    // its frame. Null when nothing is held.
    const QImage& fullPicture();
    // Starts bringing the picture at its own size in the background when a screen copy of an unedited
    // file is held; the copy stands in until then.
    void loadFullPicture();
    // A screen copy of `target` is all the window shows: an unedited still picture is replaced by a
    // smoothed copy of that size, and a background decode of the full picture is no longer wanted.
    void keepScreenCopy(QSize target);

    // Edits. takeImage() hands the pixels over without a copy, so a filter can work on them in place;
    // the result comes back through setEdited(), which also ends an animation.
    QImage takeImage();
    void setEdited(QImage image);
    // The same picture in another pixel layout, or in a buffer of its own; nothing else changes.
    void setPixels(QImage image);
    // Turns the picture into the plain bitmap that drawing works on.
    void convertForEditing();
    // Draws on the picture in picture pixels.
    void paint(const std::function<void(QPainter&)>& draw);

Q_SIGNALS:
    // The latest request moved on (also when it reached the state it had before, for a new file).
    void stateChanged(PictureDocument::State state);
    // The picture of an open() request is held: its first showing (a preview, the full picture or an
    // animation's first frame), also when it comes from the background.
    void opened();
    // The pixels held changed: a new picture, the full picture replacing its preview, an animation's
    // frame, an edit.
    void changed();

private:
    struct Job {
        int generation = -1;
        bool opens = false; // a new file, not the full version of the picture held
        QFuture<PictureLoader::Result> future;
    };

    void startJob(const QString& path, bool opens);
    void jobFinished(int generation);
    bool startMovie(const QString& path);
    void stopMovie();
    void hold(ViewerPicture picture, const QString& path, QSize fileSize);
    void fail(const QString& reason);
    // `announce`: a request reached the state, which is news even when it had it before.
    void setState(State state, bool announce = false);
    // The state that describes the picture held, unless a new file is on its way.
    void settle();

    State state_ = State::Empty;
    Request request_;
    int generation_ = 0;
    Job job_;

    QString path_;
    ViewerPicture picture_;
    QSize fileSize_;
    QMovie* movie_ = nullptr;
};
