/*
 * Implements the document's requests so that each one that starts or cancels work (open,
 * showImage, loadFullPicture, keepScreenCopy) first raises generation_. A background decode is
 * accepted only if both its generation and job_ still match when it finishes. open() probes the
 * file and then takes one of three paths: it plays an animation, decodes at once (reduced to the
 * area for a scalable JPEG), or hands a huge picture to decodePool and waits in Probed. Every
 * change to picture_ is followed by changed(), and settle() then derives the state from what is
 * held, unless the state is Probed. fullPicture() is the blocking path that edits use to get the
 * picture at its own size.
 */
#include "images/model/picturedocument.h"

#include "images/model/imagefilters.h"

#include <QCoreApplication>
#include <QFutureWatcher>
#include <QMovie>
#include <QPainter>
#include <QPromise>
#include <QThreadPool>

#include <memory>
#include <utility>

namespace {

// The promise is shared with the pool task, so it stays alive until the task has added its result
// and finished. start() is called before queuing so the future is already running when it is
// returned.
QFuture<PictureLoader::Result> decodeInBackground(const QString& path) {
    auto promise = std::make_shared<QPromise<PictureLoader::Result>>();
    QFuture<PictureLoader::Result> future = promise->future();
    promise->start();
    PictureDocument::decodePool().start([promise, path] {
        promise->addResult(PictureLoader::load(path));
        promise->finish();
    });
    return future;
}

} // namespace

PictureDocument::PictureDocument(QObject* parent) : QObject(parent) {}

QThreadPool& PictureDocument::decodePool() {
    // The pool is created on first use and never deleted. The post routine runs while
    // QCoreApplication is being destroyed, so a decode still in flight ends before the application
    // object is gone.
    static QThreadPool* pool = [] {
        auto* created = new QThreadPool;
        // A decode still running when the program ends finishes while the application is still there.
        qAddPostRoutine([] { decodePool().waitForDone(); });
        return created;
    }();
    return *pool;
}

PictureDocument::~PictureDocument() = default;

void PictureDocument::open(const QString& path, QSize area, Need need) {
    // Raising the generation first means any decode already in flight fails the check in
    // jobFinished. Resetting job_ drops its future.
    ++generation_;
    job_ = Job();
    request_ = Request{path, QSize(), QString()};
    // A probe error ends in Failed without touching picture_, path_ or a playing movie, so the
    // previous picture stays on screen.
    const PictureLoader::Probe probe = PictureLoader::probe(path);
    if (!probe.error.isEmpty()) {
        fail(probe.error);
        return;
    }
    request_.size = probe.size;
    // When QMovie cannot produce a first frame, the file is treated as a still picture below.
    if (probe.animated && startMovie(path))
        return;
    // Example: a 4000x3000 JPEG in a 1920x1080 area is large and scalable, so it is decoded as a
    // 1440x1080 preview.
    const bool large =
        probe.size.isValid() && (probe.size.width() > area.width() || probe.size.height() > area.height());
    // A large JPEG is first decoded at about the size shown, which is much faster than the whole picture.
    const bool preview = probe.canScale && large;
    // Only pictures that cannot be previewed come here. For example, an 8000x6000 PNG has 48
    // million pixels, which is over the 40 million limit, so it is decoded in the background.
    if (!preview && probe.size.isValid() &&
        qint64(probe.size.width()) * probe.size.height() > kOpenInBackground) {
        // Too big to decode without freezing the window: the previous picture stays until it is ready.
        startJob(path, true);
        setState(State::Probed, true);
        return;
    }
    // An empty QSize asks load() for the picture at its own size.
    const PictureLoader::Result r = PictureLoader::load(path, preview ? area : QSize());
    if (r.image.isNull()) {
        fail(r.error);
        return;
    }
    // The movie is stopped only after a successful decode, so a failed open leaves an animation
    // playing.
    stopMovie();
    hold(ViewerPicture::fromFile(r.image, r.fullSize), path, r.fullSize);
    // The reduced copy is shown now. For OwnSize, a full decode is queued under the current
    // generation and later replaces the copy in jobFinished.
    if (r.reduced && need == Need::OwnSize)
        startJob(path, false);
    setState(r.reduced ? State::Preview : State::Full, true);
    Q_EMIT opened();
}

void PictureDocument::showImage(QImage image) {
    if (image.isNull())
        return;
    ++generation_;
    job_ = Job();
    // There is no path, so fullPicture() never tries to read a file for this picture.
    request_ = Request{QString(), image.size(), QString()};
    stopMovie();
    const QSize size = image.size();
    hold(ViewerPicture::edited(std::move(image)), QString(), size);
    setState(State::Full, true);
}

bool PictureDocument::startMovie(const QString& path) {
    // The movie is parented to this object; on failure it is deleted here, and the caller falls
    // back to a still decode.
    auto* movie = new QMovie(path, QByteArray(), this);
    if (!movie->isValid() || !movie->jumpToFrame(0) || movie->currentImage().isNull()) {
        delete movie;
        return false;
    }
    stopMovie();
    movie_ = movie;
    const QImage first = movie->currentImage();
    hold(ViewerPicture::fromFile(first), path, first.size());
    // stopMovie only calls deleteLater on the movie, so frames from a replaced movie can still
    // arrive; the movie_ check ignores them.
    connect(movie, &QMovie::frameChanged, this, [this, movie] {
        if (movie_ != movie)
            return;
        picture_ = ViewerPicture::fromFile(movie->currentImage(), picture_.size());
        Q_EMIT changed();
    });
    movie->start();
    setState(State::Animated, true);
    Q_EMIT opened();
    return true;
}

void PictureDocument::stopMovie() {
    if (!movie_)
        return;
    // movie_ is cleared before the movie stops, so the frame handler's check fails for this movie
    // from then on.
    QMovie* movie = std::exchange(movie_, nullptr);
    movie->stop();
    movie->deleteLater();
}

void PictureDocument::startJob(const QString& path, bool opens) {
    // This uses the caller's current generation_. The watcher is owned by this object and deletes
    // itself after it reports.
    job_ = Job{generation_, opens, decodeInBackground(path)};
    auto* watcher = new QFutureWatcher<PictureLoader::Result>(this);
    const int generation = generation_;
    connect(watcher, &QFutureWatcherBase::finished, this, [this, watcher, generation] {
        watcher->deleteLater();
        jobFinished(generation);
    });
    watcher->setFuture(job_.future);
}

void PictureDocument::jobFinished(int generation) {
    // The three checks reject a newer request, a job that was replaced or cleared, and an
    // unfinished future. For example, once fullPicture() has consumed the job, job_ is reset to
    // generation -1, so the watcher's later call returns here.
    if (generation != generation_ || generation != job_.generation || !job_.future.isFinished())
        return;
    // job_ is emptied before any signal is emitted, so handlers see no pending job.
    const Job job = std::exchange(job_, Job());
    const PictureLoader::Result r = job.future.result();
    if (job.opens) {
        if (r.image.isNull()) {
            fail(r.error);
            return;
        }
        stopMovie();
        hold(ViewerPicture::fromFile(r.image, r.fullSize), request_.path, r.fullSize);
        setState(State::Full, true);
        Q_EMIT opened();
        return;
    }
    // The full version of the screen copy held; the copy stays when the decode failed or the picture
    // changed meanwhile.
    if (r.image.isNull() || picture_.version() != ViewerPicture::Version::ScreenCopy ||
        r.image.size() != picture_.size())
        return;
    picture_ = ViewerPicture::fromFile(r.image);
    Q_EMIT changed();
    settle();
}

// hold() sets the picture, its path and its file size together; callers set the state afterwards.
void PictureDocument::hold(ViewerPicture picture, const QString& path, QSize fileSize) {
    picture_ = std::move(picture);
    path_ = path;
    fileSize_ = fileSize;
    Q_EMIT changed();
}

// fail() records only the reason; the held picture, path and movie are left as they were.
void PictureDocument::fail(const QString& reason) {
    request_.error = reason;
    setState(State::Failed, true);
}

void PictureDocument::setState(State state, bool announce) {
    // announce forces the signal even when the state is unchanged. For example, two failed opens
    // in a row each emit stateChanged(Failed).
    if (state == state_ && !announce)
        return;
    state_ = state;
    Q_EMIT stateChanged(state);
}

void PictureDocument::settle() {
    // While Probed, a new file is still on its way, so the state stays Probed until jobFinished.
    if (state_ == State::Probed)
        return;
    if (picture_.isNull())
        setState(State::Empty);
    else if (movie_)
        setState(State::Animated);
    else
        setState(picture_.isFull() ? State::Full : State::Preview);
}

const QImage& PictureDocument::fullPicture() {
    if (movie_) {
        stopMovie();
        settle();
    }
    // Only a full-size job for the held picture is waited for, and it blocks the calling thread. A
    // job that opens a new file is left running.
    if (picture_.version() == ViewerPicture::Version::ScreenCopy && !job_.opens && job_.future.isValid()) {
        job_.future.waitForFinished();
        jobFinished(job_.generation);
    }
    // The first edit of a screen copy decodes the file's picture at its own size, so the edit and a
    // save keep that size.
    if (picture_.version() == ViewerPicture::Version::ScreenCopy && !path_.isEmpty()) {
        // This is a synchronous decode of the whole file. It is used only if its size equals the
        // held picture's own size; otherwise the screen copy is returned.
        const PictureLoader::Result r = PictureLoader::load(path_);
        if (!r.image.isNull() && r.image.size() == picture_.size()) {
            picture_ = ViewerPicture::fromFile(r.image);
            Q_EMIT changed();
            settle();
        }
    }
    return picture_.image();
}

void PictureDocument::loadFullPicture() {
    // While Probed, the held picture belongs to the previous file, so a full decode of it is not
    // started.
    if (state_ == State::Probed || picture_.version() != ViewerPicture::Version::ScreenCopy ||
        path_.isEmpty())
        return;
    if (!job_.opens && job_.future.isValid())
        return; // already on its way
    ++generation_;
    startJob(path_, false);
}

void PictureDocument::keepScreenCopy(QSize target) {
    if (state_ == State::Probed || movie_ || picture_.isNull() || picture_.isEdited() || !target.isValid())
        return;
    // The generation is raised and the job dropped even when the early return below is taken, so a
    // pending full decode is always abandoned.
    ++generation_;
    job_ = Job();
    if (picture_.version() == ViewerPicture::Version::ScreenCopy && picture_.image().size() == target)
        return;
    const QImage scaled = ImageFilters::smooth(picture_.image(), target);
    if (scaled.isNull())
        return;
    // Passing picture_.size() keeps size() reporting the picture's own size while the smaller copy
    // is held.
    picture_ = ViewerPicture::fromFile(scaled, picture_.size());
    Q_EMIT changed();
    settle();
}

QImage PictureDocument::takeImage() {
    return picture_.take();
}

void PictureDocument::setEdited(QImage image) {
    if (image.isNull())
        return;
    stopMovie();
    picture_ = ViewerPicture::edited(std::move(image));
    Q_EMIT changed();
    settle();
}

void PictureDocument::setPixels(QImage image) {
    // Neither the state nor the edit mark changes here, so there is no settle().
    picture_.convert(std::move(image));
    Q_EMIT changed();
}

void PictureDocument::convertForEditing() {
    // Only a picture that is not yet in Format_RGB32 is converted.
    if (!picture_.isNull() && picture_.image().format() != QImage::Format_RGB32)
        picture_.convert(ImageFilters::toWorking(picture_.image()));
}

void PictureDocument::paint(const std::function<void(QPainter&)>& draw) {
    if (picture_.isNull())
        return;
    convertForEditing();
    // Drawing goes to the converted pixels, so paint() always works on the editing layout.
    QPainter painter(&picture_.pixels());
    draw(painter);
    // The painter is ended before markEdited and changed(), so listeners read finished pixels.
    painter.end();
    picture_.markEdited();
    Q_EMIT changed();
    settle();
}
