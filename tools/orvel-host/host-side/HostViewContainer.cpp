#include "tools/orvel-host/host-side/HostViewContainer.h"

namespace orvel::host {

acfResult HostViewContainer::QueryInterface(const acfIID& iid, void** out) {
  if (!out)
    return ACF_E_POINTER;
  if (iid == IID_IACFUnknown || iid == IID_AAX_IViewContainer)
    return HandOut(static_cast<AAX_IViewContainer*>(this), out);
  if (iid == iplug::IID_IRunLoop && mRunLoop)
    return HandOut(static_cast<iplug::IRunLoop*>(mRunLoop), out);
  return NoInterface(out);
}

} // namespace orvel::host
