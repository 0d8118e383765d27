#include "viewer/images/SvgImage.h"

#include <zlib.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <map>
#include <set>
#include <vector>

// The kit lives in this unit alone; its XML tokeniser also serves the scan of the bounds below, so both
// see the same elements.
#define NANOSVG_IMPLEMENTATION
#define NANOSVGRAST_IMPLEMENTATION
#include <nanosvg.h>
#include <nanosvgrast.h>

namespace viewer
{
namespace
{

constexpr std::uint8_t kGzipFlagCrc = 2;
constexpr std::uint8_t kGzipFlagExtra = 4;
constexpr std::uint8_t kGzipFlagName = 8;
constexpr std::uint8_t kGzipFlagComment = 16;

// The raw deflate data after a gzip member's header; nothing when the header runs past the end.
std::optional<std::span<const std::uint8_t>> GzipBody(std::span<const std::uint8_t> bytes)
{
    if (bytes.size() < 10)
        return std::nullopt;
    const std::uint8_t flags = bytes[3];
    size_t at = 10;
    if (flags & kGzipFlagExtra)
    {
        if (at + 2 > bytes.size())
            return std::nullopt;
        at += 2 + (bytes[at] | bytes[at + 1] << 8);
    }
    for (std::uint8_t flag : {kGzipFlagName, kGzipFlagComment})
        if (flags & flag)
        {
            while (at < bytes.size() && bytes[at] != 0)
                ++at;
            ++at;
        }
    if (flags & kGzipFlagCrc)
        at += 2;
    if (at > bytes.size())
        return std::nullopt;
    return bytes.subspan(at);
}

std::optional<std::string> Inflate(std::span<const std::uint8_t> body)
{
    z_stream stream{};
    if (inflateInit2(&stream, -MAX_WBITS) != Z_OK)
        return std::nullopt;
    std::string text;
    std::vector<char> chunk(256 * 1024);
    stream.next_in = const_cast<Bytef*>(body.data());
    stream.avail_in = static_cast<uInt>(std::min<size_t>(body.size(), 0xFFFFFFFFu));
    int result = Z_OK;
    while (result == Z_OK)
    {
        stream.next_out = reinterpret_cast<Bytef*>(chunk.data());
        stream.avail_out = static_cast<uInt>(chunk.size());
        result = inflate(&stream, Z_NO_FLUSH);
        const size_t produced = chunk.size() - stream.avail_out;
        // The cap is checked before the bytes are kept, so a bomb never grows the text past it.
        if (text.size() + produced > kMaxSvgBytes)
        {
            result = Z_MEM_ERROR;
            break;
        }
        text.append(chunk.data(), produced);
        if (result == Z_BUF_ERROR && stream.avail_in == 0)
            break; // the data ends before its end block: damaged
    }
    inflateEnd(&stream);
    if (result != Z_STREAM_END)
        return std::nullopt;
    return text;
}

// What the bounds need of a document, gathered by the kit's own tokeniser on a copy of the text.
struct TScan
{
    int depth = 0;
    int maxDepth = 0;
    int64_t points = 0;
    bool sawSvg = false;
    bool failed = false;
    // The ids of the open elements, innermost last ("" for an element without one).
    std::vector<std::string> open;
    // id → the ids that `use` elements inside it (or it itself) refer to.
    std::map<std::string, std::set<std::string>> uses;
    std::vector<std::string> useTargets;
    int64_t edges = 0;
    // Where the text must change for the kit to draw what SVG means, by offset into the text.
    const char* base = nullptr;
    struct TEdit
    {
        size_t offset;
        size_t length;
        std::string text;
    };
    std::vector<TEdit> edits;
};

constexpr int64_t kPointsPerElement = 4;
constexpr int64_t kMaxUseEdges = 1000000;

int64_t CountNumbers(const char* text)
{
    int64_t count = 0;
    char previous = ' ';
    for (const char* c = text; *c; previous = *c++)
    {
        const bool startsNumber = (*c >= '0' && *c <= '9') || *c == '.';
        const bool continues = (previous >= '0' && previous <= '9') || previous == '.' || previous == 'e' ||
                               previous == 'E' || (previous == '-' && *c == '.');
        if (startsNumber && !continues)
            ++count;
    }
    return count;
}

bool NameIs(const char* name, const char* wanted)
{
    if (std::strcmp(name, wanted) == 0)
        return true;
    const char* colon = std::strrchr(name, ':');
    return colon && std::strcmp(colon + 1, wanted) == 0;
}

// The kit copies a "url(" reference up to its ")", past the value's end when there is none: each
// reference gets its ")" at the end of its declaration.
void CloseUrls(TScan& scan, const char* value)
{
    for (const char* url = std::strstr(value, "url("); url; url = std::strstr(url + 4, "url("))
    {
        const char* end = url + std::strcspn(url, ";");
        if (std::find(url, end, ')') == end)
            scan.edits.push_back({static_cast<size_t>(end - scan.base), 0, ")"});
    }
}

// The kit stretches a viewBox unless told otherwise, where SVG centres it whole, and looks for the
// vertical alignment in small letters ("yMid"), where SVG writes "YMid".
void NoteKitDifferences(TScan& scan, const char* element, const char** attributes)
{
    if (!NameIs(element, "svg"))
        return;
    bool viewBox = false;
    bool aspect = false;
    for (int i = 0; attributes[i]; i += 2)
    {
        viewBox |= std::strcmp(attributes[i], "viewBox") == 0;
        if (std::strcmp(attributes[i], "preserveAspectRatio") == 0)
        {
            aspect = true;
            const char* value = attributes[i + 1];
            for (const char* y = std::strstr(value, "YM"); y; y = std::strstr(y + 1, "YM"))
                scan.edits.push_back({static_cast<size_t>(y - scan.base), 1, "y"});
        }
    }
    if (viewBox && !aspect)
        scan.edits.push_back({static_cast<size_t>(element - scan.base) + std::strlen(element), 0,
                              " preserveAspectRatio='xMidyMid meet'"});
}

void ScanStart(void* data, const char* element, const char** attributes)
{
    auto& scan = *static_cast<TScan*>(data);
    if (scan.failed)
        return;
    if (++scan.depth > scan.maxDepth)
        scan.maxDepth = scan.depth;
    if (scan.depth > kMaxSvgDepth)
    {
        scan.failed = true;
        return;
    }
    if (NameIs(element, "svg"))
        scan.sawSvg = true;
    NoteKitDifferences(scan, element, attributes);
    for (int i = 0; attributes[i]; i += 2)
        CloseUrls(scan, attributes[i + 1]);
    scan.points += kPointsPerElement;
    std::string id;
    const char* href = nullptr;
    for (int i = 0; attributes[i]; i += 2)
    {
        const char* name = attributes[i];
        const char* value = attributes[i + 1];
        if (std::strcmp(name, "d") == 0 || std::strcmp(name, "points") == 0)
            scan.points += CountNumbers(value) / 2;
        else if (std::strcmp(name, "id") == 0)
            id = value;
        else if ((std::strcmp(name, "xlink:href") == 0 || std::strcmp(name, "href") == 0) && value[0] == '#')
            href = value + 1;
    }
    scan.open.push_back(id);
    if (NameIs(element, "use") && href)
    {
        scan.useTargets.emplace_back(href);
        for (const std::string& ancestor : scan.open)
            if (!ancestor.empty())
            {
                scan.uses[ancestor].insert(href);
                if (++scan.edges > kMaxUseEdges)
                    scan.failed = true;
            }
    }
    if (scan.points > kMaxSvgPathPoints)
        scan.failed = true;
}

void ScanEnd(void* data, const char*)
{
    auto& scan = *static_cast<TScan*>(data);
    if (scan.depth > 0)
        --scan.depth;
    if (!scan.open.empty())
        scan.open.pop_back();
}

// The longest chain of `use` from `id` on, up to one past the limit; a cycle counts as past it.
int UseChain(const TScan& scan, const std::string& id, std::set<std::string>& onPath, int length)
{
    if (length > kMaxSvgUseChain || onPath.count(id))
        return kMaxSvgUseChain + 1;
    const auto found = scan.uses.find(id);
    if (found == scan.uses.end())
        return length;
    onPath.insert(id);
    int longest = length;
    for (const std::string& next : found->second)
    {
        longest = std::max(longest, UseChain(scan, next, onPath, length + 1));
        if (longest > kMaxSvgUseChain)
            break;
    }
    onPath.erase(id);
    return longest;
}

// False when the text exceeds the bounds; else the text made ready for the kit.
bool PrepareForKit(std::string& text)
{
    std::string copy = text;
    TScan scan;
    scan.base = copy.data();
    nsvg__parseXML(copy.data(), &ScanStart, &ScanEnd, nullptr, &scan);
    if (scan.failed || !scan.sawSvg)
        return false;
    for (const std::string& target : scan.useTargets)
    {
        std::set<std::string> onPath;
        if (UseChain(scan, target, onPath, 1) > kMaxSvgUseChain)
            return false;
    }
    // From the end, so that the offsets before each edit stay true.
    std::sort(scan.edits.begin(), scan.edits.end(),
              [](const TScan::TEdit& a, const TScan::TEdit& b) { return a.offset > b.offset; });
    for (const TScan::TEdit& edit : scan.edits)
        text.replace(edit.offset, edit.length, edit.text);
    return true;
}

// A bounding-box unit of a gradient: a fraction of the box ("0.5" or "50%").
float BoxFraction(const NSVGcoordinate& coordinate)
{
    return coordinate.units == NSVG_UNITS_PERCENT ? coordinate.value / 100.0f : coordinate.value;
}

// The kit lays a bounding-box gradient out in user space as if the box were square, and takes its plain
// numbers as user units; SVG means fractions of the box and draws in the box's own space, whose stretch
// tilts a linear gradient's bands and makes a radial one an ellipse. Made again here, for the shape just
// added, with the attributes it was made with (the top of the popped stack).
void MendBoxGradient(NSVGparser& parser, NSVGshape& shape, NSVGpaint& paint, const char* gradientId)
{
    const bool linear = paint.type == NSVG_PAINT_LINEAR_GRADIENT;
    if ((!linear && paint.type != NSVG_PAINT_RADIAL_GRADIENT) || !paint.gradient)
        return;
    NSVGgradientData* data = nsvg__findGradientData(&parser, gradientId);
    if (!data || data->units != NSVG_OBJECT_SPACE)
        return;
    NSVGattrib& attributes = parser.attr[std::min(parser.attrHead + 1, NSVG_MAX_ATTR - 1)];
    float inverse[6];
    float box[4];
    nsvg__xformInverse(inverse, attributes.xform);
    nsvg__getLocalBounds(box, &shape, inverse);
    const float width = box[2] - box[0];
    const float height = box[3] - box[1];
    float* xform = paint.gradient->xform;
    if (linear)
    {
        const float u1 = BoxFraction(data->linear.x1);
        const float v1 = BoxFraction(data->linear.y1);
        const float du = BoxFraction(data->linear.x2) - u1;
        const float dv = BoxFraction(data->linear.y2) - v1;
        // The kit's frame of the line in the unit box, then the box's own stretch and place.
        xform[0] = width * dv;
        xform[1] = -height * du;
        xform[2] = width * du;
        xform[3] = height * dv;
        xform[4] = box[0] + width * u1;
        xform[5] = box[1] + height * v1;
    }
    else
    {
        const float r = BoxFraction(data->radial.r);
        xform[0] = width * r;
        xform[1] = 0;
        xform[2] = 0;
        xform[3] = height * r;
        xform[4] = box[0] + width * BoxFraction(data->radial.cx);
        xform[5] = box[1] + height * BoxFraction(data->radial.cy);
    }
    nsvg__xformMultiply(xform, data->xform);
    nsvg__xformMultiply(xform, attributes.xform);
}

void StartElement(void* data, const char* element, const char** attributes)
{
    auto& parser = *static_cast<NSVGparser*>(data);
    NSVGshape* before = parser.shapesTail;
    nsvg__startElement(data, element, attributes);
    NSVGshape* shape = parser.shapesTail;
    if (shape == before || !shape || parser.attrHead + 1 >= NSVG_MAX_ATTR)
        return;
    const NSVGattrib& used = parser.attr[parser.attrHead + 1];
    MendBoxGradient(parser, *shape, shape->fill, used.fillGradient);
    MendBoxGradient(parser, *shape, shape->stroke, used.strokeGradient);
}

// The rasteriser reads a one-stop gradient's colours past its only stop: such a gradient is its colour,
// as SVG draws it, and one without stops paints nothing.
void MendSingleStopGradients(NSVGimage& image)
{
    for (NSVGshape* shape = image.shapes; shape; shape = shape->next)
        for (NSVGpaint* paint : {&shape->fill, &shape->stroke})
        {
            if ((paint->type != NSVG_PAINT_LINEAR_GRADIENT && paint->type != NSVG_PAINT_RADIAL_GRADIENT) ||
                !paint->gradient || paint->gradient->nstops > 1)
                continue;
            NSVGgradient* gradient = paint->gradient;
            const bool oneStop = gradient->nstops == 1;
            const unsigned color = oneStop ? gradient->stops[0].color : 0;
            std::free(gradient);
            paint->type = oneStop ? NSVG_PAINT_COLOR : NSVG_PAINT_NONE;
            paint->color = color;
        }
}

// The kit's own parse, with the mends above on each shape as it comes.
NSVGimage* ParseWithMends(char* text)
{
    NSVGparser* parser = nsvg__createParser();
    if (!parser)
        return nullptr;
    parser->dpi = 96.0f;
    nsvg__parseXML(text, &StartElement, nsvg__endElement, nsvg__content, parser);
    nsvg__scaleToViewbox(parser, "px");
    NSVGimage* image = parser->image;
    parser->image = nullptr;
    nsvg__deleteParser(parser);
    if (image)
        MendSingleStopGradients(*image);
    return image;
}

// The gradients' offsets moved so that each samples `by` user units further right and down (the kit's
// gradient transforms map user space to the gradient's); the old offsets, to put back.
std::vector<float> ShiftGradients(NSVGimage& image, float by)
{
    std::vector<float> old;
    for (NSVGshape* shape = image.shapes; shape; shape = shape->next)
        for (NSVGpaint* paint : {&shape->fill, &shape->stroke})
            if ((paint->type == NSVG_PAINT_LINEAR_GRADIENT || paint->type == NSVG_PAINT_RADIAL_GRADIENT) &&
                paint->gradient)
            {
                float* t = paint->gradient->xform;
                old.push_back(t[4]);
                old.push_back(t[5]);
                t[4] += (t[0] + t[2]) * by;
                t[5] += (t[1] + t[3]) * by;
            }
    return old;
}

void RestoreGradients(NSVGimage& image, const std::vector<float>& old)
{
    size_t next = 0;
    for (NSVGshape* shape = image.shapes; shape; shape = shape->next)
        for (NSVGpaint* paint : {&shape->fill, &shape->stroke})
            if ((paint->type == NSVG_PAINT_LINEAR_GRADIENT || paint->type == NSVG_PAINT_RADIAL_GRADIENT) &&
                paint->gradient)
            {
                paint->gradient->xform[4] = old[next++];
                paint->gradient->xform[5] = old[next++];
            }
}

float Distance(const float* a, const float* b)
{
    return std::hypot(b[0] - a[0], b[1] - a[1]);
}

// Whether the rasteriser's work for this scale stays bounded: every outline within its fixed-point range,
// and the flat pieces that curves, dashes and round joins become within a few million.
bool RenderCostWithinBounds(const NSVGimage& image, float scale, float left, float top)
{
    constexpr float kMaxCoordinate = 1 << 19;
    constexpr double kMaxPieces = 4.0 * 1024 * 1024;
    constexpr double kMaxPiecesOfACurve = 1024; // the kit's subdivision stops ten levels down
    constexpr float kTolerance = 0.25f;         // the kit's flatness, in pixels
    double pieces = 0;
    for (const NSVGshape* shape = image.shapes; shape; shape = shape->next)
    {
        const bool stroked = shape->stroke.type != NSVG_PAINT_NONE;
        const float halfWidth = stroked ? shape->strokeWidth * scale / 2 : 0;
        if (!std::isfinite(halfWidth) || halfWidth > kMaxCoordinate)
            return false;
        // A round join or cap of radius r becomes about 2.3 sqrt(r / tolerance) pieces.
        const double perJoin = stroked ? 1 + 2.3 * std::sqrt(halfWidth / kTolerance) : 0;
        double dashPeriod = 0;
        for (int i = 0; i < shape->strokeDashCount; ++i)
            dashPeriod += std::fabs(shape->strokeDashArray[i]) * scale;
        for (const NSVGpath* path = shape->paths; path; path = path->next)
        {
            double length = 0;
            for (int i = 0; i < path->npts; ++i)
            {
                const float x = path->pts[i * 2] * scale + left;
                const float y = path->pts[i * 2 + 1] * scale + top;
                if (!std::isfinite(x) || !std::isfinite(y) || std::fabs(x) + halfWidth > kMaxCoordinate ||
                    std::fabs(y) + halfWidth > kMaxCoordinate)
                    return false;
            }
            for (int i = 0; i + 3 < path->npts; i += 3)
            {
                const float* p = &path->pts[i * 2];
                const double polygon = (Distance(p, p + 2) + Distance(p + 2, p + 4) + Distance(p + 4, p + 6)) * scale;
                length += polygon;
                // A curve whose control points stray d from its chord halves that at each level down, so
                // it becomes about sqrt(d / tolerance) pieces; d is at most the control polygon's length.
                pieces +=
                    std::min(kMaxPiecesOfACurve, 1 + 2 * std::sqrt(polygon / kTolerance)) * (stroked ? 2 : 1) + perJoin;
            }
            if (dashPeriod > 0)
                pieces += length / dashPeriod * 2 * (1 + perJoin);
            if (pieces > kMaxPieces)
                return false;
        }
    }
    return true;
}

std::uint32_t PremultipliedOf(const unsigned char* rgba)
{
    const unsigned alpha = rgba[3];
    const auto scale = [alpha](unsigned channel) { return static_cast<std::uint8_t>((channel * alpha + 127) / 255); };
    return PixelOf(scale(rgba[0]), scale(rgba[1]), scale(rgba[2]), static_cast<std::uint8_t>(alpha));
}

} // namespace

std::optional<std::string> SvgTextOf(std::span<const std::uint8_t> bytes)
{
    if (bytes.size() >= 3 && bytes[0] == 0x1F && bytes[1] == 0x8B && bytes[2] == 0x08)
    {
        const auto body = GzipBody(bytes);
        if (!body)
            return std::nullopt;
        return Inflate(*body);
    }
    if (bytes.size() > kMaxSvgBytes)
        return std::nullopt;
    return std::string(reinterpret_cast<const char*>(bytes.data()), bytes.size());
}

struct TSvgPicture::Image
{
    NSVGimage* image;
};

TSvgPicture::TSvgPicture(Image* image)
    : m_image(image)
{
}

TSvgPicture::~TSvgPicture()
{
    nsvgDelete(m_image->image);
    delete m_image;
}

std::unique_ptr<TSvgPicture> TSvgPicture::Parse(std::span<const std::uint8_t> bytes)
{
    std::optional<std::string> text = SvgTextOf(bytes);
    if (!text || !PrepareForKit(*text))
        return nullptr;
    NSVGimage* image = ParseWithMends(text->data());
    if (!image)
        return nullptr;
    if (!(image->width > 0 && image->height > 0) || !std::isfinite(image->width) || !std::isfinite(image->height))
    {
        nsvgDelete(image);
        return nullptr;
    }
    return std::unique_ptr<TSvgPicture>(new TSvgPicture(new Image{image}));
}

int TSvgPicture::Width() const noexcept
{
    return static_cast<int>(std::clamp(std::ceil(m_image->image->width), 1.0f, 1e9f));
}

int TSvgPicture::Height() const noexcept
{
    return static_cast<int>(std::clamp(std::ceil(m_image->image->height), 1.0f, 1e9f));
}

std::optional<TPixels> TSvgPicture::Render(int width, int height) const
{
    if (width <= 0 || height <= 0 || int64_t(width) * height > kMaxSvgPixels)
        return std::nullopt;
    const NSVGimage& image = *m_image->image;
    const float scale = std::min(width / image.width, height / image.height);
    const float left = (width - image.width * scale) / 2;
    const float top = (height - image.height * scale) / 2;
    if (!RenderCostWithinBounds(image, scale, left, top))
        return std::nullopt;
    NSVGrasterizer* rasterizer = nsvgCreateRasterizer();
    if (!rasterizer)
        return std::nullopt;
    // A shape without edges would hand the kit's sort a null list; the kit grows this one as it needs.
    constexpr int kFirstEdges = 64;
    rasterizer->edges = static_cast<NSVGedge*>(std::malloc(sizeof(NSVGedge) * kFirstEdges));
    if (!rasterizer->edges)
    {
        nsvgDeleteRasterizer(rasterizer);
        return std::nullopt;
    }
    rasterizer->cedges = kFirstEdges;
    std::vector<unsigned char> rgba(static_cast<size_t>(width) * height * 4);
    // The kit samples gradients at a pixel's corner, where SVG means its centre: half a pixel matters on
    // a steep gradient. Shifted for this render, then back.
    const std::vector<float> offsets = ShiftGradients(*m_image->image, 0.5f / scale);
    nsvgRasterize(rasterizer, m_image->image, left, top, scale, rgba.data(), width, height, width * 4);
    RestoreGradients(*m_image->image, offsets);
    nsvgDeleteRasterizer(rasterizer);
    TPixels pixels = TPixels::Blank(width, height);
    for (size_t i = 0; i < pixels.data.size(); ++i)
        pixels.data[i] = PremultipliedOf(&rgba[i * 4]);
    return pixels;
}

} // namespace viewer
