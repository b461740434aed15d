/** The corpus of the import tests. */
package corpus;
