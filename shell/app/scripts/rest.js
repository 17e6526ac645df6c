// The body of the function the shell calls, with `rest` true or false, as the window comes to
// rest or back into use; a document the endless animations script has not reached yet (the
// blank one before the first page) has nothing to rest.
/* global rest, restEndlessAnimations */
if (typeof restEndlessAnimations === 'function') restEndlessAnimations(rest);
