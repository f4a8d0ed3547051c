// The X11 host's pixels: back buffers in shared memory (or plain images), presenting only the
// damaged rectangles, exposures from the back buffer, reading the screen and the root overlay.
#include "X11State.h"  // first: Xlib's macros must come after our headers

#include <sys/ipc.h>
#include <sys/shm.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>


namespace platform::host {
namespace x11 {
namespace {

// Beyond this many rectangles one bounding rectangle costs less than the requests.
constexpr std::size_t kMaxPutRects = 64;

// 32-bit pixels laid out as our surfaces' (0x00RRGGBB in a little-endian word).
bool NativeImage(const XImage* image) {
  // Worked out once: on a little-endian machine the low byte of the word 1 comes first in memory.
  // The image's byte order has to match, since callers treat its rows as arrays of this machine's
  // 32-bit words.
  static const bool littleEndian = [] {
    const std::uint32_t probe = 1;
    return *reinterpret_cast<const std::uint8_t*>(&probe) == 1;
  }();
  return image->bits_per_pixel == 32 && image->red_mask == 0xFF0000 && image->green_mask == 0xFF00 &&
         image->blue_mask == 0xFF && (image->byte_order == LSBFirst) == littleEndian;
}

int Shift(unsigned long mask) { return mask ? __builtin_ctzl(mask) : 0; }
int Bits(unsigned long mask) { return __builtin_popcountl(mask); }

// One 8-bit channel into a mask of any width, and back.
unsigned long Pack(unsigned value, unsigned long mask) {
  // Narrow masks keep the channel's top bits: 200 into the 5-bit mask 0xF800 is 200 >> 3 = 25,
  // moved up 11 places to 0xC800. Wider masks than 8 bits get zeros below the value.
  const int bits = Bits(mask);
  if (!bits) return 0;
  const unsigned long scaled = bits >= 8 ? value << (bits - 8) : value >> (8 - bits);
  return (scaled << Shift(mask)) & mask;
}
unsigned Unpack(unsigned long pixel, unsigned long mask) {
  const int bits = Bits(mask);
  if (!bits) return 0;
  // Narrow channels are stretched so that full intensity stays 255: with 5 bits, 31 gives 255 and
  // 25 gives 6375 / 31 = 205. A channel sent through Pack and back can therefore change, here from
  // 200 to 205.
  const unsigned long value = (pixel & mask) >> Shift(mask);
  return unsigned(bits >= 8 ? value >> (bits - 8) : (value * 255) / ((1ul << bits) - 1));
}

std::uint32_t ToPixel(const XImage* image, unsigned long value) {
  return 0xFF000000u | (Unpack(value, image->red_mask) << 16) | (Unpack(value, image->green_mask) << 8) |
         Unpack(value, image->blue_mask);
}
unsigned long FromPixel(const XImage* image, std::uint32_t pixel, int depth) {
  // At depth 24 with 8-bit masks the colours fill the depth and nothing is added; at depth 32 the
  // same masks leave 0xFF000000, which makes the pixel opaque.
  const unsigned long colour = image->red_mask | image->green_mask | image->blue_mask;
  // Bits beyond the colours (the alpha of a 32-bit visual) are set: GDI leaves alpha at 0.
  const unsigned long depthMask = depth >= 32 ? 0xFFFFFFFFul : ((1ul << depth) - 1);
  return Pack((pixel >> 16) & 0xFF, image->red_mask) | Pack((pixel >> 8) & 0xFF, image->green_mask) |
         Pack(pixel & 0xFF, image->blue_mask) | (depthMask & ~colour);
}

std::vector<RECT> PutRects(const gdi::Region& damage, const RECT& whole) {
  std::vector<RECT> rects;
  damage.ForEachRectIn(whole, [&](const RECT& r) { rects.push_back(r); });
  if (rects.size() > kMaxPutRects) {
    // The box also covers undamaged pixels. They come out right because Present copies the same
    // box from the surface before putting it.
    RECT box = rects.front();
    for (const RECT& r : rects) {
      box = RECT{std::min(box.left, r.left), std::min(box.top, r.top), std::max(box.right, r.right),
                 std::max(box.bottom, r.bottom)};
    }
    rects.assign(1, box);
  }
  return rects;
}

// Source and destination corners are equal, as the back buffer is laid out in window coordinates.
// Nothing is cut here: callers keep the rectangle inside the buffer.
void Put(State& state, Window id, BackBuffer& buffer, const RECT& r) {
  const unsigned width = unsigned(r.right - r.left), height = unsigned(r.bottom - r.top);
  if (buffer.shared) {
    // The server reads the segment later, when it gets to the request, and False asks for no
    // completion event, so whoever rewrites the buffer has to XSync first. XPutImage sends a copy
    // of the pixels and needs no such wait.
    XShmPutImage(state.display, id, state.gc, buffer.image, int(r.left), int(r.top), int(r.left), int(r.top), width,
                 height, False);
  } else {
    XPutImage(state.display, id, state.gc, buffer.image, int(r.left), int(r.top), int(r.left), int(r.top), width,
              height);
  }
}
void Put(State& state, TopLevel& window, const RECT& r) { Put(state, window.id, window.buffer, r); }

// The screen's rectangle and `area` cut to it.
RECT ScreenCut(State& state, const RECT& area) {
  // Clamping both edges turns an area off the screen into an empty one: on a screen 1920 wide,
  // 2000..2100 becomes 1920..1920. Callers test for that before XGetImage, which fails with
  // BadMatch on root rectangles that leave the screen.
  const LONG width = DisplayWidth(state.display, state.screen), height = DisplayHeight(state.display, state.screen);
  return RECT{std::clamp<LONG>(area.left, 0, width), std::clamp<LONG>(area.top, 0, height),
              std::clamp<LONG>(area.right, 0, width), std::clamp<LONG>(area.bottom, 0, height)};
}

GC RootGC(State& state) {
  if (!state.rootGc) {
    XGCValues values{};
    values.subwindow_mode = IncludeInferiors;  // draw over every window on the screen
    state.rootGc = XCreateGC(state.display, state.root, GCSubwindowMode, &values);
  }
  return state.rootGc;
}

}  // namespace

// Returns an image with its pixel storage, or null when even a plain one can't be made. `*shared`
// and `*shm` have to stay with the image, since DestroyImage needs them to release it the right
// way.
XImage* CreateImage(State& state, int width, int height, bool* shared, XShmSegmentInfo* shm) {
  *shared = false;
  if (state.hasShm) {
    XImage* image = XShmCreateImage(state.display, state.visual, unsigned(state.depth), ZPixmap, nullptr, shm,
                                    unsigned(width), unsigned(height));
    if (image) {
      shm->shmid = shmget(IPC_PRIVATE, std::size_t(image->bytes_per_line) * std::size_t(height), IPC_CREAT | 0600);
      if (shm->shmid >= 0) {
        shm->shmaddr = image->data = static_cast<char*>(shmat(shm->shmid, nullptr, 0));
        shm->readOnly = False;
        // XShmAttach returns once the request is queued, and a refusal arrives later as an X
        // error. The XSync makes the server answer; an unchanged error count then means that it
        // holds the segment.
        const unsigned long errorsBefore = ErrorCount();
        const bool attached = shm->shmaddr != reinterpret_cast<char*>(-1) && XShmAttach(state.display, shm);
        // Also has to come before IPC_RMID: attaching to a segment already marked for removal
        // isn't portable, so the server must be attached by then.
        XSync(state.display, False);
        shmctl(shm->shmid, IPC_RMID, nullptr);  // freed once both sides detach
        if (attached && ErrorCount() == errorsBefore) {
          *shared = true;
          // The wait may have read events into Xlib's own queue, where polling the connection no
          // longer shows them.
          state.ScheduleIfQueued();
          return image;
        }
        if (shm->shmaddr != reinterpret_cast<char*>(-1)) shmdt(shm->shmaddr);
      }
      image->data = nullptr;
      XDestroyImage(image);
    }
    // A display on another machine cannot share our memory: plain images from now on.
    kLog("shared-memory images are refused by the X server: presenting with XPutImage");
    // Later calls skip the attempt. A local failure, such as shmget finding no memory, ends here
    // just like a refusal by the server.
    state.hasShm = false;
  }
  const int bytesPerPixel = 4;  // 24- and 32-bit visuals use 32-bit pixels in ZPixmap images here
  // Comes from calloc because XDestroyImage releases plain pixels with free; once XCreateImage
  // succeeds, the image owns them. Its row length of 0 lets Xlib work out width * 4, which matches
  // this size.
  char* data = static_cast<char*>(std::calloc(std::size_t(width) * std::size_t(height), bytesPerPixel));
  if (!data) return nullptr;
  XImage* image = XCreateImage(state.display, state.visual, unsigned(state.depth), ZPixmap, 0, data, unsigned(width),
                               unsigned(height), 32, 0);
  if (!image) std::free(data);
  return image;
}

void DestroyImage(State& state, XImage* image, bool shared, XShmSegmentInfo* shm) {
  if (!image) return;
  if (shared) {
    // The server lets go first, and the XSync waits until it has handled earlier puts from this
    // segment; then our side is unmapped. The segment, already marked for removal, disappears with
    // the last detach.
    XShmDetach(state.display, shm);
    XSync(state.display, False);
    shmdt(shm->shmaddr);
    image->data = nullptr;
  }
  XDestroyImage(image);  // frees plain images' pixels too
}

// `rect` uses coordinates common to surface and image and must lie inside both, as nothing is cut
// here. Pixels outside it keep what the image held.
void CopyToImage(const State& state, const gdi::Surface& surface, const RECT& rect, XImage* image) {
  const int width = int(rect.right - rect.left);
  std::vector<std::uint32_t> scratch(std::size_t(std::max(width, 0)));
  for (int y = int(rect.top); y < int(rect.bottom); ++y) {
    const std::uint32_t* source = surface.LoadRow(y, int(rect.left), width, scratch.data());
    // The depth matters too: a plain copy leaves the top byte as the surface has it, whereas a
    // 32-bit visual needs it filled, which FromPixel does.
    if (NativeImage(image) && state.depth == 24) {
      std::memcpy(image->data + std::size_t(y) * std::size_t(image->bytes_per_line) + std::size_t(rect.left) * 4,
                  source, std::size_t(width) * 4);
      continue;
    }
    for (int x = 0; x < width; ++x)
      XPutPixel(image, int(rect.left) + x, y, FromPixel(image, source[x], image->depth));
  }
}

std::uint32_t PixelFromImage(const State&, XImage* image, int x, int y) {
  if (NativeImage(image)) {
    const auto* row = reinterpret_cast<const std::uint32_t*>(image->data + std::size_t(y) * std::size_t(image->bytes_per_line));
    return 0xFF000000u | (row[x] & 0xFFFFFF);
  }
  return ToPixel(image, XGetPixel(image, x, y));
}

// Shows the last presented pixels again without the program drawing anything. `area` is in window
// coordinates and is cut to the buffer, whose size is that of the last presented surface; before
// the first Present nothing happens.
void Repaint(State& state, TopLevel& window, const RECT& area) {
  BackBuffer& buffer = window.buffer;
  if (!buffer.image) return;
  const RECT cut{std::max<LONG>(area.left, 0), std::max<LONG>(area.top, 0), std::min<LONG>(area.right, buffer.width),
                 std::min<LONG>(area.bottom, buffer.height)};
  if (cut.left >= cut.right || cut.top >= cut.bottom) return;
  Put(state, window, cut);
}

void ShowOwnPopup(State& state, OwnPopup& popup, const gdi::Surface& pixels, POINT at) {
  Display* display = state.display;
  if (!popup.id) {
    XSetWindowAttributes attributes{};
    attributes.override_redirect = True;
    attributes.background_pixmap = None;
    // Border pixel and colormap have to be given in case the visual differs from the root's: the
    // inherited defaults would then make XCreateWindow fail with BadMatch.
    attributes.border_pixel = 0;
    attributes.colormap = state.colormap;
    attributes.event_mask = ExposureMask | ButtonPressMask | ButtonReleaseMask;
    attributes.save_under = True;
    popup.id = XCreateWindow(display, state.root, int(at.x), int(at.y), unsigned(pixels.width()),
                             unsigned(pixels.height()), 0, state.depth, InputOutput, state.visual,
                             CWOverrideRedirect | CWBackPixmap | CWBorderPixel | CWColormap | CWEventMask | CWSaveUnder,
                             &attributes);
    if (!popup.id) return;
  } else {
    XMoveResizeWindow(display, popup.id, int(at.x), int(at.y), unsigned(pixels.width()), unsigned(pixels.height()));
  }
  BackBuffer& buffer = popup.buffer;
  // The buffer is reused while the size stays the same. Resetting it before CreateImage means that
  // a failure leaves a null image, which RepaintOwnPopup skips and the next call tries to make
  // again.
  if (!buffer.image || buffer.width != pixels.width() || buffer.height != pixels.height()) {
    DestroyImage(state, buffer.image, buffer.shared, &buffer.shm);
    buffer = {};
    buffer.image = CreateImage(state, pixels.width(), pixels.height(), &buffer.shared, &buffer.shm);
    if (!buffer.image) return;
    buffer.width = pixels.width();
    buffer.height = pixels.height();
  }
  const RECT whole{0, 0, pixels.width(), pixels.height()};
  CopyToImage(state, pixels, whole, buffer.image);
  // Mapped before the put, because drawing into an unmapped window is lost.
  XMapRaised(display, popup.id);
  Put(state, popup.id, buffer, whole);
  XSync(display, False);  // a shared buffer may be written again as soon as we return
  state.ScheduleIfQueued();
}

void DestroyOwnPopup(State& state, OwnPopup& popup) {
  DestroyImage(state, popup.buffer.image, popup.buffer.shared, &popup.buffer.shm);
  if (popup.id) XDestroyWindow(state.display, popup.id);
  popup = {};
}

void RepaintOwnPopup(State& state, OwnPopup& popup, const RECT& area) {
  BackBuffer& buffer = popup.buffer;
  if (!popup.id || !buffer.image) return;
  const RECT cut{std::max<LONG>(area.left, 0), std::max<LONG>(area.top, 0), std::min<LONG>(area.right, buffer.width),
                 std::min<LONG>(area.bottom, buffer.height)};
  if (cut.left < cut.right && cut.top < cut.bottom) Put(state, popup.id, buffer, cut);
}

}  // namespace x11

using x11::State;
using x11::TopLevel;

void X11Host::Present(HostWindow id, const gdi::Surface& surface, const gdi::Region& damage) {
  State& state = *state_;
  TopLevel* window = state.Find(Window(id));
  if (!window) return;
  x11::BackBuffer& buffer = window->buffer;
  // A new buffer holds none of the earlier picture, so the damage is ignored and the whole surface
  // is copied and put.
  const bool fresh = !buffer.image || buffer.width != surface.width() || buffer.height != surface.height();
  if (fresh) {
    x11::DestroyImage(state, buffer.image, buffer.shared, &buffer.shm);
    buffer = {};
    buffer.image = x11::CreateImage(state, surface.width(), surface.height(), &buffer.shared, &buffer.shm);
    if (!buffer.image) {
      x11::kLog.printf("no memory for the pixels of a %dx%d window", surface.width(), surface.height());
      return;
    }
    buffer.width = surface.width();
    buffer.height = surface.height();
  }
  const RECT whole{0, 0, surface.width(), surface.height()};
  const std::vector<RECT> rects = fresh ? std::vector<RECT>{whole} : x11::PutRects(damage, whole);
  for (const RECT& r : rects) x11::CopyToImage(state, surface, r, buffer.image);
  for (const RECT& r : rects) x11::Put(state, *window, r);
  if (buffer.shared) {
    // The server reads the segment when it handles the request: wait, so the next present may
    // write into it.
    XSync(state.display, False);
    state.ScheduleIfQueued();
  } else {
    // Making a new buffer may have waited on the server.
    if (fresh) state.ScheduleIfQueued();
    XFlush(state.display);
  }
}

namespace x11 {
namespace {

// Puts back what the overlay covered, then our own windows as they are now.
void RemoveOverlay(State& state) {
  if (!state.overlayUnder) return;
  GC gc = RootGC(state);
  XImage* under = state.overlayUnder;
  // These pixels are as old as PutOverlay's read. Our own windows may have presented since, hence
  // their repaint afterwards.
  XPutImage(state.display, state.root, gc, under, 0, 0, int(state.overlayAt.x), int(state.overlayAt.y),
            unsigned(under->width), unsigned(under->height));
  const RECT covered{state.overlayAt.x, state.overlayAt.y, state.overlayAt.x + under->width,
                     state.overlayAt.y + under->height};
  for (auto& [id, window] : state.windows) {
    if (!window.mapped) continue;
    // From root to window coordinates: a covered left edge at 120 over a window at 100 becomes 20.
    // Parts outside the window turn negative or too large, and Repaint cuts them off.
    Repaint(state, window,
            RECT{covered.left - window.bounds.left, covered.top - window.bounds.top, covered.right - window.bounds.left,
                 covered.bottom - window.bounds.top});
  }
  XDestroyImage(under);
  state.overlayUnder = nullptr;
}

// Blends the overlay over what the screen shows now, keeping what it covers.
void PutOverlay(State& state, const gdi::Surface& overlay, POINT at) {
  const RECT area{at.x, at.y, at.x + overlay.width(), at.y + overlay.height()};
  const RECT cut = ScreenCut(state, area);
  // Nothing is on the screen then, and overlayUnder stays null, so RemoveOverlay has nothing to
  // undo.
  if (cut.left >= cut.right || cut.top >= cut.bottom) return;
  const unsigned width = unsigned(cut.right - cut.left), height = unsigned(cut.bottom - cut.top);
  XImage* under = XGetImage(state.display, state.root, int(cut.left), int(cut.top), width, height, AllPlanes, ZPixmap);
  XImage* shown = under ? XSubImage(under, 0, 0, width, height) : nullptr;
  if (!shown) {
    if (under) XDestroyImage(under);
    return;
  }
  // XSubImage leaves the colour masks out; without them every pixel would come out white.
  shown->red_mask = under->red_mask;
  shown->green_mask = under->green_mask;
  shown->blue_mask = under->blue_mask;
  for (int y = 0; y < int(height); ++y) {
    for (int x = 0; x < int(width); ++x) {
      // The overlay is indexed from its own corner: placed at x = -10, its visible part starts at
      // 0 and the first pixel read is column 10.
      const std::uint32_t over = overlay.Pixel(int(cut.left - at.x) + x, int(cut.top - at.y) + y);
      const unsigned alpha = over >> 24;
      if (!alpha) continue;
      const std::uint32_t below = PixelFromImage(state, under, x, y);
      std::uint32_t mixed = 0;
      for (int shift = 0; shift < 24; shift += 8) {
        const unsigned a = (over >> shift) & 0xFF, b = (below >> shift) & 0xFF;
        // Straight alpha, rounded: 200 over 100 at alpha 128 is (25600 + 12700 + 127) / 255 = 150.
        // The largest sum, 65025 + 127, still divides to 255, so no channel spills into the next.
        mixed |= ((a * alpha + b * (255 - alpha) + 127) / 255) << shift;
      }
      XPutPixel(shown, x, y, FromPixel(shown, mixed, shown->depth));
    }
  }
  XPutImage(state.display, state.root, RootGC(state), shown, 0, 0, int(cut.left), int(cut.top), width, height);
  XDestroyImage(shown);
  // The state now owns the saved pixels and RemoveOverlay frees them. An earlier image here would
  // be lost, so RemoveOverlay has to run before this method. overlayAt is the cut corner, where
  // these pixels belong.
  state.overlayUnder = under;
  state.overlayAt = POINT{cut.left, cut.top};
}

}  // namespace
}  // namespace x11

std::shared_ptr<gdi::Surface> X11Host::ReadScreen(const RECT& area) {
  State& state = *state_;
  const int width = std::max<int>(area.right - area.left, 1), height = std::max<int>(area.bottom - area.top, 1);
  auto out = gdi::Surface::Create(width, height, gdi::PixelFormat::Bgra32);
  if (!out) return out;
  const RECT cut = x11::ScreenCut(state, area);
  if (cut.left >= cut.right || cut.top >= cut.bottom) return out;
  // The overlay is the window layer's own drawing: it leaves the screen while the windows are
  // read (the server handles the requests in order, so the read sees them without it).
  const bool overlaid = state.overlayUnder != nullptr;
  if (overlaid) x11::RemoveOverlay(state);
  XImage* image = XGetImage(state.display, state.root, int(cut.left), int(cut.top), unsigned(cut.right - cut.left),
                            unsigned(cut.bottom - cut.top), AllPlanes, ZPixmap);
  // Put back before the image is checked, so a failed read doesn't lose the overlay. overlayOrigin
  // is the uncut position; overlayAt would shift an overlay that hangs over the left or top edge.
  if (overlaid && state.overlay) x11::PutOverlay(state, *state.overlay, state.overlayOrigin);
  state.ScheduleIfQueued();
  XFlush(state.display);
  if (!image) return out;
  for (int y = 0; y < image->height; ++y) {
    for (int x = 0; x < image->width; ++x)
      out->SetPixel(int(cut.left - area.left) + x, int(cut.top - area.top) + y, x11::PixelFromImage(state, image, x, y));
  }
  XDestroyImage(image);
  return out;
}

void X11Host::DrawOverlay(std::shared_ptr<const gdi::Surface> overlay, POINT at) {
  State& state = *state_;
  // Taken off first, so that PutOverlay saves the screen without the old overlay. A null overlay
  // therefore just removes it.
  x11::RemoveOverlay(state);
  state.overlay = std::move(overlay);
  state.overlayOrigin = at;
  if (state.overlay) x11::PutOverlay(state, *state.overlay, at);
  state.ScheduleIfQueued();
  XFlush(state.display);
}

}  // namespace platform::host
