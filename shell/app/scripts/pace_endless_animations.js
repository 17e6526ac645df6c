// Where every frame is painted on the CPU, endless animations step at 10 frames a second, so
// that a page at rest leaves the processor at rest; finite ones keep the display's rate.
/* global paceEndlessAnimations */
paceEndlessAnimations(10);
