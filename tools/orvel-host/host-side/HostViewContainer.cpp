/*
 * Answers the view's interface queries and handles parameter presses the editor offers. The view
 * itself is always answered; the run loop is answered only when one was given. Each is handed out
 * with a reference.
 */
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

AAX_Result HostViewContainer::OfferParameterPress(AAX_CParamID paramID, uint32_t modifiers,
                                                  AAX_CBoolean* claimed) {
  if (!claimed)
    return AAX_ERROR_NULL_OBJECT;
  // The result stays AAX_SUCCESS when no log was given. A press is therefore claimed when logging
  // succeeded, or there was no log, and ClaimPresses(true) was set. A failure planned in the log
  // is returned and leaves it unclaimed.
  AAX_Result result = AAX_SUCCESS;
  if (mPressLog)
    result = mPressLog
                 ->Record(RecordedCall{
                     "view",
                     "OfferParameterPress",
                     std::nullopt,
                     {{"id", ToCallArgument(paramID)}, {"modifiers", ToCallArgument(modifiers)}}})
                 .result;
  *claimed = result == AAX_SUCCESS && mClaimsPresses ? 1 : 0;
  return result;
}

} // namespace orvel::host
