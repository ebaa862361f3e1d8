#pragma once

namespace iplug::igraphics {

// One user of GDI+ (an editor's graphics object, a decoded bitmap). GDI+ counts its start-ups,
// so the module counts its users: the first to arrive starts it, the last to leave shuts it down,
// after every GDI+ object of that user is gone. Never made or ended in the library's entry point,
// where GDI+ may neither start nor stop. Any thread.
class GdiPlusSession {
public:
  GdiPlusSession();
  ~GdiPlusSession();
  GdiPlusSession(const GdiPlusSession&) = delete;
  GdiPlusSession& operator=(const GdiPlusSession&) = delete;

  // False when GDI+ could not start; such a session counts as no user.
  bool Ready() const { return mReady; }

  // How many sessions hold GDI+ running now.
  static int Users();

private:
  bool mReady;
};

} // namespace iplug::igraphics
