#pragma once

#include <ostream>

#include "tools/orvel-host/host-side/CallLog.h"
#include "tools/orvel-host/host-side/Collection.h"
#include "tools/orvel-host/host-side/HostServices.h"
#include "tools/orvel-host/host-side/HostUnknown.h"

namespace orvel::host {

// The host object handed to the module's entry points: it answers the collection and the trace
// and assertion services, all of which write to one log. Either can be withheld, as from a host
// that lacks it. Main thread, except for the services.
class RegistrationHost : public IACFUnknown {
public:
  // Traces and assertion reports are echoed to echo when given.
  explicit RegistrationHost(std::ostream* echo = nullptr) : mServices(mLog, echo), mCollection(mLog) {}
  RegistrationHost(const RegistrationHost&) = delete;
  RegistrationHost& operator=(const RegistrationHost&) = delete;

  acfResult QueryInterface(const acfIID& iid, void** out) override;
  acfUInt32 AddRef() override { return mReferences.Add(); }
  acfUInt32 Release() override { return mReferences.Drop(); }
  int32_t References() const { return mReferences.Count(); }

  CallLog& Log() { return mLog; }
  const CallLog& Log() const { return mLog; }
  HostCollection& Collection() { return mCollection; }
  const HostCollection& Collection() const { return mCollection; }
  HostServices& Services() { return mServices; }
  const HostServices& Services() const { return mServices; }
  void OfferCollection(bool offered) { mOffersCollection = offered; }
  void OfferServices(bool offered) { mOffersServices = offered; }

private:
  CallLog mLog;
  HostServices mServices;
  HostCollection mCollection;
  HostReferenceCount mReferences;
  bool mOffersCollection = true;
  bool mOffersServices = true;
};

} // namespace orvel::host
