/*
 * Reads tags and embedded cover art through TagLib. read opens the file with FileRef and fills
 * MediaTags from the generic tag. It then fills fields still empty from the WAV INFO chunk and the
 * property map, and reads audio properties only for files up to 1 GiB. embeddedCover opens the
 * file without properties, finds the concrete file type by dynamic_cast, and hands its tag to a
 * per-format extractor. The ID3v2, FLAC/Xiph and ASF extractors prefer a front cover and otherwise
 * take the first other picture that decodes.
 */
#include "platform/tagreader.h"

#include <QFile>
#include <QFileInfo>

#include <taglib/aifffile.h>
#include <taglib/apefile.h>
#include <taglib/apetag.h>
#include <taglib/asffile.h>
#include <taglib/asfpicture.h>
#include <taglib/attachedpictureframe.h>
#include <taglib/fileref.h>
#include <taglib/flacfile.h>
#include <taglib/flacpicture.h>
#include <taglib/id3v2tag.h>
#include <taglib/infotag.h>
#include <taglib/mp4file.h>
#include <taglib/mpegfile.h>
#include <taglib/oggflacfile.h>
#include <taglib/opusfile.h>
#include <taglib/tdebuglistener.h>
#include <taglib/tpropertymap.h>
#include <taglib/vorbisfile.h>
#include <taglib/wavfile.h>
#include <taglib/wavpackfile.h>
#include <taglib/xiphcomment.h>

#include <optional>

namespace {

// Above this size the audio properties are not read: on a damaged file TagLib would scan all of it
// for a frame header. The player learns the length from the engine anyway.
constexpr qint64 propertiesSizeCap = qint64(1) << 30;
// Larger embedded pictures are not decoded.
constexpr unsigned int pictureSizeCap = 16u << 20;

// TagLib reports damaged files on stderr; a damaged file is an expected input here.
class QuietDebugListener final : public TagLib::DebugListener {
public:
    void printMessage(const TagLib::String&) override {}
};

// The function-local static installs the listener once per process. TagLib keeps a pointer to it,
// and static storage makes it outlive every later call.
void silenceTagLib() {
    static QuietDebugListener listener;
    static const bool once = (TagLib::setDebugListener(&listener), true);
    (void)once;
}

QString text(const TagLib::String& s) {
    // toCString(true) yields UTF-8. Trimming makes a field of only spaces count as empty, so later
    // sources can still fill it.
    return QString::fromUtf8(s.toCString(true)).trimmed();
}

bool isReadableFile(const QString& path) {
    const QFileInfo info(path);
    return info.isFile() && info.isReadable();
}

QImage imageFrom(const TagLib::ByteVector& data) {
    // Empty data and pictures above 16 MiB give a null image. The cap also keeps the size within
    // the int that QImage::fromData takes.
    if (data.isEmpty() || data.size() > pictureSizeCap)
        return {};
    return QImage::fromData(reinterpret_cast<const uchar*>(data.data()), static_cast<int>(data.size()));
}

QImage fromId3v2(TagLib::ID3v2::Tag* tag) {
    if (!tag)
        return {};
    // APIC frames are the ID3v2 attached pictures.
    const TagLib::ID3v2::FrameList frames = tag->frameListMap()["APIC"];
    QImage other;
    for (TagLib::ID3v2::Frame* frame : frames) {
        const auto* picture = dynamic_cast<TagLib::ID3v2::AttachedPictureFrame*>(frame);
        if (!picture)
            continue;
        // A front cover that decodes ends the search. One that does not decode is skipped and the
        // search goes on.
        if (picture->type() == TagLib::ID3v2::AttachedPictureFrame::FrontCover) {
            QImage image = imageFrom(picture->picture());
            if (!image.isNull())
                return image;
        } else if (other.isNull()) {
            // Kept only while no other picture has decoded, so the first decodable non-front
            // picture wins.
            other = imageFrom(picture->picture());
        }
    }
    return other;
}

QImage fromPictures(const TagLib::List<TagLib::FLAC::Picture*>& pictures) {
    QImage other;
    for (TagLib::FLAC::Picture* picture : pictures) {
        if (picture->type() == TagLib::FLAC::Picture::FrontCover) {
            QImage image = imageFrom(picture->data());
            if (!image.isNull())
                return image;
        } else if (other.isNull()) {
            other = imageFrom(picture->data());
        }
    }
    return other;
}

QImage fromXiph(TagLib::Ogg::XiphComment* comment) {
    return comment ? fromPictures(comment->pictureList()) : QImage();
}

QImage fromMp4(TagLib::MP4::Tag* tag) {
    // MP4 cover items carry no picture type, so the first one that decodes is taken.
    if (!tag || !tag->contains("covr"))
        return {};
    for (const TagLib::MP4::CoverArt& art : tag->item("covr").toCoverArtList()) {
        QImage image = imageFrom(art.data());
        if (!image.isNull())
            return image;
    }
    return {};
}

QImage fromApe(TagLib::APE::Tag* tag) {
    if (!tag)
        return {};
    const auto items = tag->itemListMap();
    const auto it = items.find("COVER ART (FRONT)");
    if (it == items.end())
        return {};
    // The value is a file name, a zero byte, then the picture.
    const TagLib::ByteVector data = it->second.binaryData();
    // A value of "cover.jpg" followed by a zero byte has the zero at offset 9, so the picture is
    // read from offset 10. Without a zero byte there is no picture.
    const int zero = data.find('\0');
    return zero < 0 ? QImage() : imageFrom(data.mid(static_cast<unsigned int>(zero) + 1));
}

QImage fromAsf(TagLib::ASF::Tag* tag) {
    if (!tag || !tag->contains("WM/Picture"))
        return {};
    QImage other;
    for (const TagLib::ASF::Attribute& attribute : tag->attribute("WM/Picture")) {
        const TagLib::ASF::Picture picture = attribute.toPicture();
        // Attributes that do not parse as a picture are skipped.
        if (!picture.isValid())
            continue;
        if (picture.type() == TagLib::ASF::Picture::FrontCover) {
            QImage image = imageFrom(picture.picture());
            if (!image.isNull())
                return image;
        } else if (other.isNull()) {
            other = imageFrom(picture.picture());
        }
    }
    return other;
}

// Fills the fields still empty from `tag`.
void fillFrom(MediaTags& tags, const TagLib::Tag* tag) {
    if (!tag)
        return;
    // Only empty fields are written, so the first source that gives a value wins and later calls
    // cannot overwrite it.
    const auto fill = [](QString& field, const TagLib::String& value) {
        if (field.isEmpty())
            field = text(value);
    };
    fill(tags.title, tag->title());
    fill(tags.artist, tag->artist());
    fill(tags.album, tag->album());
    fill(tags.genre, tag->genre());
    fill(tags.comment, tag->comment());
    // TagLib reports an unknown year as 0, which leaves the field empty.
    if (tags.year.isEmpty() && tag->year() > 0)
        tags.year = QString::number(tag->year());
}

} // namespace

MediaTags TagReader::read(const QString& path) {
    MediaTags tags;
    if (!isReadableFile(path))
        return tags;
    silenceTagLib();
    // Files above 1 GiB skip the audio properties, so their bitrate and length stay 0.
    const bool withProperties = QFileInfo(path).size() <= propertiesSizeCap;
    const QByteArray name = QFile::encodeName(path);
    // Fast mode takes the properties from headers instead of scanning the stream.
    TagLib::FileRef ref(name.constData(), withProperties, TagLib::AudioProperties::Fast);
    if (ref.isNull())
        return tags;
    fillFrom(tags, ref.tag());
    // TagLib's WAV tag is the ID3v2 chunk only; most WAV writers use the RIFF INFO list.
    if (auto* wav = dynamic_cast<TagLib::RIFF::WAV::File*>(ref.file()))
        fillFrom(tags, wav->InfoTag());
    if (tags.comment.isEmpty()) {
        // Some taggers write the comment as a user text frame named "comment".
        const TagLib::PropertyMap properties = ref.file()->properties();
        const auto it = properties.find("COMMENT");
        // Only the first of several comment values is used.
        if (it != properties.end() && !it->second.isEmpty())
            tags.comment = text(it->second.front());
    }
    if (const TagLib::AudioProperties* properties = ref.audioProperties()) {
        // Negative values are clamped to 0, which MediaTags reads as unknown. Milliseconds become
        // seconds, so 215500 gives 215.5.
        tags.bitrateKbps = std::max(0, properties->bitrate());
        tags.lengthSeconds = std::max(0, properties->lengthInMilliseconds()) / 1000.0;
    }
    return tags;
}

QImage TagReader::embeddedCover(const QString& path) {
    if (!isReadableFile(path))
        return {};
    silenceTagLib();
    const QByteArray name = QFile::encodeName(path);
    // false skips the audio properties, since only the tags are needed here.
    TagLib::FileRef ref(name.constData(), false);
    TagLib::File* file = ref.file();
    // The file is null for a type TagLib does not recognise.
    if (!file || !file->isValid())
        return {};
    // Each format keeps its pictures in its own tag. The first class that matches decides, and a
    // type not listed gives a null image.
    if (auto* mpeg = dynamic_cast<TagLib::MPEG::File*>(file))
        return fromId3v2(mpeg->ID3v2Tag());
    if (auto* flac = dynamic_cast<TagLib::FLAC::File*>(file)) {
        QImage image = fromPictures(flac->pictureList());
        // FLAC picture blocks are tried first, then pictures stored in the Vorbis comment.
        return image.isNull() ? fromXiph(flac->xiphComment()) : image;
    }
    if (auto* mp4 = dynamic_cast<TagLib::MP4::File*>(file))
        return fromMp4(mp4->tag());
    if (auto* vorbis = dynamic_cast<TagLib::Ogg::Vorbis::File*>(file))
        return fromXiph(vorbis->tag());
    if (auto* opus = dynamic_cast<TagLib::Ogg::Opus::File*>(file))
        return fromXiph(opus->tag());
    if (auto* oggFlac = dynamic_cast<TagLib::Ogg::FLAC::File*>(file))
        return fromXiph(oggFlac->tag());
    // WAV and AIFF pictures are read from their ID3v2 chunk only.
    if (auto* wav = dynamic_cast<TagLib::RIFF::WAV::File*>(file))
        return fromId3v2(wav->ID3v2Tag());
    if (auto* aiff = dynamic_cast<TagLib::RIFF::AIFF::File*>(file))
        return fromId3v2(aiff->tag());
    if (auto* ape = dynamic_cast<TagLib::APE::File*>(file))
        return fromApe(ape->APETag());
    if (auto* wavPack = dynamic_cast<TagLib::WavPack::File*>(file))
        return fromApe(wavPack->APETag());
    if (auto* asf = dynamic_cast<TagLib::ASF::File*>(file))
        return fromAsf(asf->tag());
    return {};
}
