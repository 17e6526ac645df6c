// The body of the function the shell calls, with `state` "rest" or "use", as the window comes to
// rest or back into use; a document the endless animations script has not reached yet (the
// blank one before the first page) has nothing to rest.
/* global state, restEndlessAnimations */
if (typeof restEndlessAnimations === 'function') restEndlessAnimations(state === 'rest');
