// The memory walk's page, where it starts: the navigation sets the page up at the step that its
// address asks for (or the first), then the page follows ./course watch where the watch made it.
// Every other file of the page is a module that this one reaches through its imports: make_page.py
// puts them into the page in the order in which they run, each before the files that import it.
import { setUp } from "./page-navigation.js";
import { followWatch } from "./page-watch.js";

setUp();
followWatch();
