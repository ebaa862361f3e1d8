/*
 * Decides what the host object answers. The collection and services are answered only while
 * offered, and the unknown always, by the host object itself; each is handed out with a reference.
 */
#include "tools/orvel-host/host-side/RegistrationHost.h"

namespace orvel::host {

acfResult RegistrationHost::QueryInterface(const acfIID& iid, void** out) {
  if (!out)
    return ACF_E_POINTER;
  if (iid == IID_AAX_ICollection && mOffersCollection)
    return HandOut(static_cast<AAX_ICollection*>(&mCollection), out);
  if (iid == IID_AAX_IHostServices && mOffersServices)
    return HandOut(static_cast<AAX_IHostServices*>(&mServices), out);
  if (iid == IID_IACFUnknown)
    return HandOut(static_cast<IACFUnknown*>(this), out);
  return NoInterface(out);
}

} // namespace orvel::host
