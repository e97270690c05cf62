#include "ui/printing/CupsDefaultPaper.h"

#include <QByteArray>
#include <QList>

#include <algorithm>
#include <cmath>

namespace quilloa {

namespace {

// IPP gives media sizes and margins in hundredths of a millimetre.
constexpr double kHundredthsPerMillimetre = 100.0;
// Drivers round their sizes to points, so one paper's sizes differ by a few hundredths.
constexpr int kSamePaperHundredths = 100;

struct Media
{
    int width = 0;
    int length = 0;
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;

    bool sensible() const
    {
        return width > 0 && length > 0 && left >= 0 && top >= 0 && right >= 0 && bottom >= 0 &&
               left + right < width && top + bottom < length;
    }
    bool sameSize(int otherWidth, int otherLength) const
    {
        return std::abs(width - otherWidth) <= kSamePaperHundredths &&
               std::abs(length - otherLength) <= kSamePaperHundredths;
    }
};

int integerMember(ipp_t* collection, const char* name, bool& found)
{
    ipp_attribute_t* attribute = ippFindAttribute(collection, name, IPP_TAG_INTEGER);
    found = found && attribute;
    return attribute ? ippGetInteger(attribute, 0) : 0;
}

std::optional<Media> fromCollection(ipp_t* collection)
{
    ipp_attribute_t* size =
        collection ? ippFindAttribute(collection, "media-size", IPP_TAG_BEGIN_COLLECTION) : nullptr;
    if (!size) {
        return std::nullopt;
    }
    ipp_t* dimensions = ippGetCollection(size, 0);
    bool found = true;
    Media media;
    media.width = integerMember(dimensions, "x-dimension", found);
    media.length = integerMember(dimensions, "y-dimension", found);
    media.left = integerMember(collection, "media-left-margin", found);
    media.top = integerMember(collection, "media-top-margin", found);
    media.right = integerMember(collection, "media-right-margin", found);
    media.bottom = integerMember(collection, "media-bottom-margin", found);
    if (!found || !media.sensible()) {
        return std::nullopt;
    }
    return media;
}

const char* defaultMediaName(http_t* http, cups_dest_t* dest, cups_dinfo_t* info)
{
    ipp_attribute_t* media = cupsFindDestDefault(http, dest, info, "media");
    return media ? ippGetString(media, 0, nullptr) : nullptr;
}

// The size a media name stands for, whichever naming scheme it follows.
const pwg_media_t* sizeOfName(const char* name)
{
    if (!name || !*name) {
        return nullptr;
    }
    if (const pwg_media_t* pwg = pwgMediaForPWG(name)) {
        return pwg;
    }
    if (const pwg_media_t* legacy = pwgMediaForLegacy(name)) {
        return legacy;
    }
    return pwgMediaForPPD(name);
}

// The queue's own list entry of a paper's size. Several entries of that size with different
// strips (borderless, duplex variants) leave it open; unless `widestStrips`, when the strips
// are the widest any of them declares on each side, inside which every variant prints.
std::optional<Media> fromDatabase(http_t* http, cups_dest_t* dest, cups_dinfo_t* info,
                                  const pwg_media_t& pwg, bool widestStrips = false)
{
    std::optional<Media> chosen;
    const int count = cupsGetDestMediaCount(http, dest, info, 0);
    for (int i = 0; i < count; ++i) {
        cups_size_t size{};
        if (!cupsGetDestMediaByIndex(http, dest, info, i, 0, &size)) {
            continue;
        }
        const Media entry{size.width, size.length, size.left, size.top, size.right, size.bottom};
        if (!entry.sameSize(pwg.width, pwg.length) || !entry.sensible()) {
            continue;
        }
        if (chosen && widestStrips) {
            chosen->left = std::max(chosen->left, entry.left);
            chosen->top = std::max(chosen->top, entry.top);
            chosen->right = std::max(chosen->right, entry.right);
            chosen->bottom = std::max(chosen->bottom, entry.bottom);
            continue;
        }
        if (chosen && (chosen->left != entry.left || chosen->top != entry.top ||
                       chosen->right != entry.right || chosen->bottom != entry.bottom)) {
            return std::nullopt;
        }
        chosen = entry;
    }
    if (chosen && !chosen->sensible()) {
        return std::nullopt;
    }
    return chosen;
}

// A media option may name a size together with a tray or a type ("A5,Tray1"): the size is
// the word that names one.
const pwg_media_t* sizeOfOption(const char* option)
{
    for (const QByteArray& word : QByteArray(option).split(',')) {
        if (const pwg_media_t* size = sizeOfName(word.trimmed().constData());
            size && size->width > 0 && size->length > 0) {
            return size;
        }
    }
    return nullptr;
}

PaperSetup toPaper(const Media& media)
{
    const double h = kHundredthsPerMillimetre;
    PaperSetup paper;
    paper.size = QSizeF(media.width / h, media.length / h);
    paper.unprintable = QMarginsF(media.left / h, media.top / h, media.right / h, media.bottom / h);
    return paper;
}

// The paper the user chose for the queue. Its strips are the queue's default's when that is the
// same paper; otherwise the widest the queue declares for the size, since the user's word names
// the size but not which of the queue's variants of it the printer will take.
std::optional<PaperSetup> chosenPaper(http_t* http, cups_dest_t* dest, cups_dinfo_t* info,
                                      const char* chosen, const std::optional<Media>& queueDefault)
{
    const pwg_media_t* size = sizeOfOption(chosen);
    if (!size) {
        return std::nullopt;
    }
    if (queueDefault && queueDefault->sameSize(size->width, size->length)) {
        return toPaper(*queueDefault);
    }
    const std::optional<Media> media = fromDatabase(http, dest, info, *size, true);
    return media ? std::optional<PaperSetup>(toPaper(*media)) : std::nullopt;
}

} // namespace

const char* CupsDefaultPaper::chosenMedia(cups_dest_t* dest)
{
    const char* media = dest ? cupsGetOption("media", dest->num_options, dest->options) : nullptr;
    return media && *media ? media : nullptr;
}

std::optional<PaperSetup> CupsDefaultPaper::read(http_t* http, cups_dest_t* dest,
                                                 cups_dinfo_t* info)
{
    if (!dest || !info) {
        return std::nullopt;
    }
    ipp_attribute_t* collection = cupsFindDestDefault(http, dest, info, "media-col");
    std::optional<Media> media =
        collection ? fromCollection(ippGetCollection(collection, 0)) : std::nullopt;
    if (const char* chosen = chosenMedia(dest)) {
        return chosenPaper(http, dest, info, chosen, media);
    }
    const pwg_media_t* named = sizeOfName(defaultMediaName(http, dest, info));
    if (media) {
        // A name that means another paper than the collection: one of them is wrong.
        if (named && named->width > 0 && !media->sameSize(named->width, named->length)) {
            return std::nullopt;
        }
        return toPaper(*media);
    }
    if (!named || named->width <= 0 || named->length <= 0) {
        return std::nullopt;
    }
    media = fromDatabase(http, dest, info, *named);
    return media ? std::optional<PaperSetup>(toPaper(*media)) : std::nullopt;
}

} // namespace quilloa
