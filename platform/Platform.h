#pragma once

// The platform the program is written against. The program includes this
// header and nothing of Qt's widgets.

#include "Events.h"
#include "Exception.h"
#include "SysUtils.h"
#include "TApplication.h"
#include "TButton.h"
#include "TColor.h"
#include "TComboBox.h"
#include "TComponent.h"
#include "TForm.h"
#include "TLCDNumber.h"
#include "TObject.h"
#include "TRadioGroup.h"
#include "TTimer.h"
