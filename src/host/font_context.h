#pragma once
// The Pango context every layout of this thread is made in, over a font map that knows the
// embedded Fredoka faces.
typedef struct _PangoContext PangoContext;

namespace sproutle::host {

PangoContext* threadPangoContext();

}  // namespace sproutle::host
