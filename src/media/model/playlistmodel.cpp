/*
 * Holds the playlist rows behind a Qt list view and keeps them in shape: media paths first, one
 * end-marker row last, and album bands and the counters text derived from them. Adds go through
 * appendFiltered() and finishAdd(). While the list is clean (clean_), new media paths are inserted
 * before the marker and only the bands are recomputed. Otherwise paths are appended raw and
 * refresh() rebuilds the list with a model reset. Adds, loads, clears, removals and moves end in
 * computeBands(), which refills albums_ and countersText_ and emits countersChanged; every removal
 * goes through removeWhere(), which never removes the marker row.
 */
#include "media/model/playlistmodel.h"

#include "core/localpath.h"
#include "media/model/mediakind.h"

#include <QColor>
#include <QFileInfo>

#include <algorithm>
#include <numeric>

namespace {

// True for an empty list, or when the last row is the marker and every row before it passes
// isMediaPath(). A single rejected row makes the list unclean, so the next add takes the
// raw-append path and finishAdd() rebuilds the list.
bool isClean(const QList<PlaylistModel::Entry>& entries) {
    if (entries.isEmpty())
        return true;
    if (entries.constLast().text != PlaylistModel::endMarker())
        return false;
    for (qsizetype i = 0; i + 1 < entries.size(); ++i)
        if (!MediaKind::isMediaPath(entries.at(i).text))
            return false;
    return true;
}

} // namespace

// The counters start at zero for an empty list; computeBands() later rewrites them in its own
// spacing ("Albums: N    Files: M").
PlaylistModel::PlaylistModel(QObject* parent)
    : QAbstractListModel(parent), countersText_(QStringLiteral("Albums: 0, Files: 0")) {}

// A row counts as the marker only by this text, so an entry loaded from a file with the same text
// is treated as a marker too.
const QString& PlaylistModel::endMarker() {
    static const QString marker = QStringLiteral("The end of Playlist");
    return marker;
}

// A flat list: any valid parent has no child rows.
int PlaylistModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : count();
}

QVariant PlaylistModel::data(const QModelIndex& index, int role) const {
    // Invalid indexes, rows past count() and unknown roles all give an empty QVariant.
    if (!index.isValid() || index.row() >= count())
        return {};
    const Entry& e = entries_.at(index.row());
    switch (role) {
    case Qt::DisplayRole:
    case Qt::ToolTipRole:
        return e.text;
    case Qt::CheckStateRole:
        return e.checked ? Qt::Checked : Qt::Unchecked;
    case NowPlayingRole:
        return e.nowPlaying;
    case BandRole:
        // kNoBand gives an empty QVariant, so no colour is supplied. Any other value is read as
        // 0xRRGGBB; kBandLight, for example, becomes #1E221E.
        return e.band == kNoBand ? QVariant() : QVariant(QColor::fromRgb(e.band));
    case EndMarkerRole:
        return e.text == endMarker();
    default:
        return {};
    }
}

bool PlaylistModel::setData(const QModelIndex& index, const QVariant& value, int role) {
    // Only the check state is editable.
    if (role != Qt::CheckStateRole || !index.isValid() || index.row() >= count())
        return false;
    // Any value other than Qt::Checked (2) unchecks, including Qt::PartiallyChecked (1).
    // setChecked() emits dataChanged only when the state actually changes.
    setChecked(index.row(), value.toInt() == Qt::Checked);
    return true;
}

Qt::ItemFlags PlaylistModel::flags(const QModelIndex& index) const {
    // The invalid index stands for the space outside the rows, and that space accepts drops; rows
    // themselves can be dragged but carry no drop flag.
    if (!index.isValid())
        return Qt::ItemIsDropEnabled;
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable | Qt::ItemIsDragEnabled |
           Qt::ItemNeverHasChildren;
}

Qt::DropActions PlaylistModel::supportedDropActions() const {
    return Qt::CopyAction | Qt::MoveAction;
}

QStringList PlaylistModel::mimeTypes() const {
    // The first type is Qt's own format for rows dragged inside a view; text/uri-list is the
    // standard type for dropped file URLs.
    return {QStringLiteral("application/x-qabstractitemmodeldatalist"), QStringLiteral("text/uri-list")};
}

int PlaylistModel::nowPlaying() const {
    // Returns the first marked row found by a linear scan; setNowPlaying() keeps at most one row
    // marked.
    for (int i = 0; i < count(); ++i)
        if (entries_.at(i).nowPlaying)
            return i;
    return -1;
}

void PlaylistModel::addPaths(const QStringList& paths) {
    appendFiltered(paths);
    finishAdd();
}

PlaylistModel::Refusal PlaylistModel::refusalOf(QStringView path) {
    // Line breaks are tested first, so a path with a line break reports LineBreak even if its name
    // would also fail the later checks.
    if (path.contains(u'\n') || path.contains(u'\r'))
        return Refusal::LineBreak;
    // A path through a descriptor stands for such a name too, and holds only for this run.
    if (path.startsWith(u"/proc/") && LocalPath::shown(path.toString()) != path)
        return Refusal::NotText;
    // A real name may hold the replacement character too: then its text finds the file.
    if (path.contains(QChar::ReplacementCharacter)) {
        // Checked on disk: when no file or link answers to the text, the replacement characters
        // stand for bytes the real name holds, and the text names nothing.
        const QFileInfo file(path.toString());
        if (!file.exists() && !file.isSymLink())
            return Refusal::NotText;
    }
    return Refusal::None;
}

void PlaylistModel::appendFiltered(const QStringList& incoming) {
    // In the common case every path is storable; incoming is then used as it is and no second list
    // is built.
    const bool allStorable =
        std::all_of(incoming.begin(), incoming.end(), [](const QString& p) { return isStorable(p); });
    QStringList storable;
    if (!allStorable) {
        QStringList refused;
        for (const QString& p : incoming)
            (isStorable(p) ? storable : refused).append(p);
        // Emitted once per call, with all refused paths, before the others are added.
        Q_EMIT pathsRefused(refused);
    }
    const QStringList& paths = allStorable ? incoming : storable;
    if (!clean_) {
        // Raw append; finishAdd() runs the full refresh.
        if (paths.isEmpty())
            return;
        // Three paths arriving at a 10-row list announce rows 10 to 12. Stray markers and
        // non-media rows are left for refresh().
        beginInsertRows({}, count(), count() + int(paths.size()) - 1);
        for (const QString& p : paths)
            entries_.append(Entry{p});
        endInsertRows();
        return;
    }
    QList<Entry> add;
    add.reserve(paths.size());
    for (const QString& p : paths)
        if (MediaKind::isMediaPath(p))
            add.append(Entry{p});
    // When nothing is a media path, no rows are announced; finishAdd() still recomputes the bands.
    if (add.isEmpty())
        return;
    if (entries_.isEmpty()) {
        // The first add to an empty list brings its marker along. Three media paths announce rows
        // 0 to 3, three files plus the marker, so the list stays clean.
        beginInsertRows({}, 0, int(add.size()));
        entries_ = std::move(add);
        entries_.append(Entry{endMarker()});
        endInsertRows();
        return;
    }
    // The insertion point is just before the marker, so in a clean list the marker stays the last
    // row.
    const int at = count() - 1; // before the end marker
    beginInsertRows({}, at, at + int(add.size()) - 1);
    // Default entries open the gap in one insert, then the new entries are moved into it.
    entries_.insert(at, add.size(), Entry{});
    std::move(add.begin(), add.end(), entries_.begin() + at);
    endInsertRows();
}

void PlaylistModel::finishAdd() {
    // A clean list only needs its bands; an unclean one must drop what the raw appends let
    // through.
    if (clean_)
        computeBands();
    else
        refresh();
}

// Keeps media rows in their order, drops every marker wherever it sits, and appends exactly one
// marker. An empty list therefore comes out holding just the marker.
void PlaylistModel::refresh() {
    QList<Entry> kept;
    kept.reserve(entries_.size() + 1);
    for (Entry& e : entries_)
        if (e.text != endMarker() && MediaKind::isMediaPath(e.text))
            kept.append(std::move(e));
    kept.append(Entry{endMarker()});
    // A reset rather than row removals, since rows can vanish at scattered places.
    beginResetModel();
    entries_ = std::move(kept);
    clean_ = true;
    endResetModel();
    computeBands();
}

void PlaylistModel::computeBands() {
    // albums_ is rebuilt from scratch each time.
    albums_.clear();
    const int n = count();
    // Short lists count too: a list emptied by Clear or New must not keep the old numbers.
    if (n == 0) {
        updateCountersText();
        Q_EMIT countersChanged();
        return;
    }
    // Bands alternate per run of one album: a row whose album differs from the row above starts a
    // new band in the other shade. Albums A, A, B, B, A give dark, dark, light, light, dark, and
    // albums_ becomes [A, B, A], a count of 3.
    QStringView current = albumOf(entries_.at(0).text);
    quint32 colour = 0;
    if (!current.isEmpty()) {
        albums_.append(current.toString());
        colour = kBandDark;
        entries_[0].band = kBandDark;
    }
    for (int i = 1; i < n; ++i) {
        const QStringView album = albumOf(entries_.at(i).text);
        if (album != current) {
            current = album;
            if (!album.isEmpty()) {
                albums_.append(album.toString());
                colour = colour == kBandLight ? kBandDark : kBandLight;
                entries_[i].band = colour;
            }
        } else {
            entries_[i].band = colour;
        }
    }
    // The last row, which is the marker in a clean list, is always painted dark.
    entries_[n - 1].band = kBandDark;
    updateCountersText();
    // One dataChanged covers the whole range instead of one signal per row.
    Q_EMIT dataChanged(index(0), index(n - 1), {BandRole});
    Q_EMIT countersChanged();
}

void PlaylistModel::updateCountersText() {
    // fileCount() leaves out the marker row.
    countersText_ = QStringLiteral("Albums: ") + QString::number(albums_.size()) +
                    QStringLiteral("    Files: ") + QString::number(fileCount());
}

QStringView PlaylistModel::albumOf(QStringView text) {
    const qsizetype last = text.lastIndexOf(u'/');
    // No slash ("a.mp3") or only the leading one ("/a.mp3") gives an empty album.
    if (last <= 0)
        return {};
    // before is -1 when only one slash exists, so the slice then starts at 0. "music/a.mp3" gives
    // "music"; "/music/Jazz/a.mp3" gives "Jazz".
    const qsizetype before = text.first(last).lastIndexOf(u'/');
    return text.sliced(before + 1, last - before - 1);
}

void PlaylistModel::setEntries(QList<Entry> entries) {
    beginResetModel();
    entries_ = std::move(entries);
    // The list is taken as given, markers included; clean_ records whether a later add may take
    // the insert-before-marker path.
    clean_ = isClean(entries_);
    endResetModel();
    computeBands();
}

void PlaylistModel::clear() {
    beginResetModel();
    entries_.clear();
    clean_ = true;
    endResetModel();
    // With the list empty, computeBands() sets both counters back to zero.
    computeBands();
}

void PlaylistModel::setChecked(int i, bool checked) {
    // Out-of-range rows and unchanged states emit nothing.
    if (i < 0 || i >= count() || entries_.at(i).checked == checked)
        return;
    entries_[i].checked = checked;
    Q_EMIT dataChanged(index(i), index(i), {Qt::CheckStateRole});
}

void PlaylistModel::setAllChecked(bool checked) {
    for (Entry& e : entries_)
        e.checked = checked;
    emitAllChanged(Qt::CheckStateRole);
}

void PlaylistModel::setNowPlaying(int i) {
    // Each row whose mark changes gets its own dataChanged; an i of -1, or any i outside the rows,
    // clears every mark.
    for (int r = 0; r < count(); ++r) {
        Entry& e = entries_[r];
        const bool on = r == i;
        if (e.nowPlaying != on) {
            e.nowPlaying = on;
            Q_EMIT dataChanged(index(r), index(r), {NowPlayingRole});
        }
    }
}

void PlaylistModel::randomize(const Random& random) {
    // With one row or none there is nothing to shuffle.
    if (count() <= 1)
        return;
    // The marker keeps its row; the entries before it are shuffled with their marks, so the heading and
    // the check marks stay on their songs. Bands stay with the rows: only the operations that change
    // what the list holds recompute them.
    const bool hasMarker = entries_.constLast().text == endMarker();
    // n counts only the rows before the marker, so the marker row is never swapped.
    const int n = hasMarker ? count() - 1 : count();
    Q_EMIT layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
    QList<int> source(n); // source[row]: the row its entry came from
    std::iota(source.begin(), source.end(), 0);
    for (int i = 0; i < n; ++i) {
        // random(n - 2) draws from 0 to n - 2, and the clamp keeps j a valid row whatever the
        // generator returns. Only the text and the marks are swapped.
        const int j = std::clamp(random(qMax(0, n - 2)), 0, n - 1);
        Entry& a = entries_[i];
        Entry& b = entries_[j];
        a.text.swap(b.text);
        std::swap(a.checked, b.checked);
        std::swap(a.nowPlaying, b.nowPlaying);
        std::swap(source[i], source[j]);
    }
    QList<int> destination(n);
    // destination inverts source: the entry that was at row r is now at destination[r]. A source
    // of [2, 0, 1] gives a destination of [1, 2, 0].
    for (int row = 0; row < n; ++row)
        destination[source.at(row)] = row;
    const QModelIndexList before = persistentIndexList();
    QModelIndexList after;
    after.reserve(before.size());
    // Persistent indexes, such as the selection, follow their entries; any index on the marker row
    // keeps its place.
    for (const QModelIndex& old : before)
        after.append(old.row() < n ? index(destination.at(old.row())) : old);
    changePersistentIndexList(before, after);
    Q_EMIT layoutChanged({}, QAbstractItemModel::VerticalSortHint);

    // A list without a marker gets one appended after the shuffle, as a separate insert. clean_ is
    // then re-evaluated, since non-media rows may still be present.
    if (!hasMarker) {
        beginInsertRows({}, n, n);
        entries_.append(Entry{endMarker()});
        endInsertRows();
    }
    clean_ = isClean(entries_);
}

void PlaylistModel::removeWhere(const std::function<bool(int, const Entry&)>& remove) {
    // Runs of rows go one signal each; scattered removals reset instead of signalling thousands of times.
    QList<std::pair<int, int>> runs; // [first, last], from the end
    // Scanning from the end produces the runs last-first, so removing them in that order never
    // shifts a run not yet removed. Removing rows 2, 3, 4 and 7 gives the runs [7,7] and then
    // [2,4].
    for (int i = count() - 1; i >= 0; --i) {
        const Entry& e = entries_.at(i);
        if (e.text == endMarker() || !remove(i, e))
            continue;
        // Row i lies just above the current run, so the run grows downward to include it.
        if (!runs.isEmpty() && runs.constLast().first == i + 1)
            runs.last().first = i;
        else
            runs.append({i, i});
    }
    if (runs.isEmpty()) {
        // Even when nothing is removed, the bands and counters are recomputed.
        computeBands();
        return;
    }
    // With more than 64 runs the list is reset instead. remove() is then asked a second time for
    // each row, so it must give the same answer as on the first pass.
    if (runs.size() > 64) {
        beginResetModel();
        QList<Entry> kept;
        kept.reserve(entries_.size());
        for (int i = 0; i < count(); ++i) {
            const Entry& e = entries_.at(i);
            if (e.text == endMarker() || !remove(i, e))
                kept.append(e);
        }
        entries_ = std::move(kept);
        endResetModel();
    } else {
        for (const auto& [first, last] : runs) {
            beginRemoveRows({}, first, last);
            entries_.remove(first, last - first + 1);
            endRemoveRows();
        }
    }
    computeBands();
}

void PlaylistModel::removeRowsAt(QList<int> rows) {
    // The rows are sorted and deduplicated. Rows outside the list are ignored, and removeWhere()
    // skips the marker row.
    std::sort(rows.begin(), rows.end());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    QList<bool> marked(count(), false);
    for (int r : rows)
        if (r >= 0 && r < count())
            marked[r] = true;
    removeWhere([&](int i, const Entry&) { return marked.at(i); });
}

void PlaylistModel::removeChecked(bool checked) {
    // Removes every row whose check state equals `checked`.
    removeWhere([checked](int, const Entry& e) { return e.checked == checked; });
}

int PlaylistModel::removeMissing(const std::function<bool(const QString&)>& exists) {
    // Returns the drop in count(); exists() is never asked about the marker row.
    const int before = count();
    removeWhere([&](int, const Entry& e) { return !exists(e.text); });
    return before - count();
}

bool PlaylistModel::moveEntry(int from, int to) {
    const int n = count();
    // `to` must lie below n - 1, so the last row (the marker in a clean list) keeps its place; a
    // negative `to` is refused.
    if (from < 0 || from >= n || isEndMarker(from) || to < 0 || to >= n - 1)
        return false;
    if (from != to) {
        // Qt counts the destination before the move and QList::move counts it after. Moving row 2
        // to 5 tells Qt 6; moving row 5 to 2 tells Qt 2.
        beginMoveRows({}, from, from, {}, to > from ? to + 1 : to);
        entries_.move(from, to);
        endMoveRows();
    }
    Entry& e = entries_[to];
    // The moved entry loses its check mark and its now-playing mark; the dataChanged below covers
    // every role of that row.
    e.checked = false;
    e.nowPlaying = false;
    Q_EMIT dataChanged(index(to), index(to));
    computeBands();
    return true;
}

int PlaylistModel::find(const QString& needle, int start, int step) const {
    // An empty needle matches nothing.
    if (needle.isEmpty())
        return -1;
    // The loop stops as soon as i leaves 0..count()-1, in either direction, so a start outside
    // that range finds nothing. The marker row is searched too.
    for (int i = start; i >= 0 && i < count(); i += step)
        if (entries_.at(i).text.contains(needle, Qt::CaseInsensitive))
            return i;
    return -1;
}

int PlaylistModel::findAlbum(const QString& album) const {
    // Matches the first row, letter case ignored, whose text holds the name right after a slash.
    // "Jazz" finds "/m/Jazz/a.mp3", and also finds "/m/Jazzy/b.mp3".
    return find(u'/' + album, 0, 1);
}

void PlaylistModel::emitAllChanged(int role) {
    // An empty list has no rows to report, so nothing is emitted.
    if (count() > 0)
        Q_EMIT dataChanged(index(0), index(count() - 1), {role});
}
