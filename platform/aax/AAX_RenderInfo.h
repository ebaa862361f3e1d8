#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/aax/AAX.h"

struct AAX_IMIDINode;

// One instance's block as the host hands it to the render callback: one 8-byte slot per field,
// field n at byte 8 * n. Fields declared as placeholders point to 4-byte blocks nothing reads.
struct AAXRenderInfo {
  float** mInputChannels;    // 0
  float** mOutputChannels;   // 1
  int32_t* mFrameCount;      // 2
  void* mClockValue;         // 3
  void* mInputMIDI;          // 4
  void* mOutputMIDI;         // 5
  void* mGlobalMIDI;         // 6
  AAX_IMIDINode* mTransport; // 7
  void* mExtraInputMIDI[15]; // 8 to 22
  void* mInstanceData;       // 23: the private block holding the effect's address
  void* mMeterValues;        // 24
  int64_t* mStateNumber;     // 25
  int32_t* mSideChainIndex;  // 26
};

constexpr int kAAXRenderInfoFieldCount = 27;
enum AAXRenderInfoField : AAX_CFieldIndex {
  kField_InputChannels = 0,
  kField_OutputChannels = 1,
  kField_FrameCount = 2,
  kField_Clock = 3,
  kField_InputMIDI = 4,
  kField_OutputMIDI = 5,
  kField_GlobalMIDI = 6,
  kField_Transport = 7,
  kField_ExtraInputMIDI = 8,
  kField_InstanceData = 23,
  kField_Meters = 24,
  kField_StateNumber = 25,
  kField_SideChainIndex = 26,
};

static_assert(sizeof(AAXRenderInfo) == 8 * kAAXRenderInfoFieldCount);
static_assert(offsetof(AAXRenderInfo, mTransport) == 8 * kField_Transport);
static_assert(offsetof(AAXRenderInfo, mInstanceData) == 8 * kField_InstanceData);
static_assert(offsetof(AAXRenderInfo, mStateNumber) == 8 * kField_StateNumber);
static_assert(offsetof(AAXRenderInfo, mSideChainIndex) == 8 * kField_SideChainIndex);
