// The installed sample-applet maker.
#include "model/controller/ControllerApplication.h"

#include "model/seams/ModelServices.h"

SampleAppletMaker* GetSampleAppletMaker() { return GetModelServices().sampleApplet; }
